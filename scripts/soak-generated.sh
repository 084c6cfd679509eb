#!/usr/bin/env bash
# Makes many puzzles with `ineq generate`, then checks that every one has exactly one solution and
# that `ineq rate` gives back the techniques the generator reported. Usage: soak-generated.sh INEQ [N]
set -euo pipefail
ineq=$(realpath "$1")
count=${2:-10000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
jobs=$(nproc)
echo "generating $count puzzles with -j $jobs in $dir"
"$ineq" generate -n "$count" --seed "${SOAK_SEED:-1}" -j "$jobs" --out "$dir" --json > "$dir/made.jsonl"
echo "verifying"
not_unique=$("$ineq" verify -j "$jobs" "$dir"/*.txt | grep -v ': unique$' || true)
if [ -n "$not_unique" ]; then
  echo "puzzles without exactly one solution:"
  echo "$not_unique"
  exit 1
fi
echo "rating"
# Each JSON line as "file techniques"; the two lists must agree line by line.
pairs() { sed -E 's/^\{"file":"([^"]*)".*"techniques":\[([^]]*)\].*$/\1 \2/'; }
pairs < "$dir/made.jsonl" > "$dir/made.txt"
(cd "$dir" && "$ineq" rate --json [0-9]*.txt) | pairs | sed -E "s|^|$dir/|" > "$dir/rated.txt"
if ! diff -q "$dir/made.txt" "$dir/rated.txt" > /dev/null; then
  echo "ratings differ from what the generator reported:"
  diff "$dir/made.txt" "$dir/rated.txt" | head -20
  exit 1
fi
echo "$count generated puzzles: each unique, each rated as made"
