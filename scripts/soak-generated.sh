#!/usr/bin/env bash
# Makes many puzzles with `ineq generate`, then checks that every one has exactly one solution by the
# exhaustive count of `ineq verify`, and that `ineq rate` solves each and gives back the techniques the
# generator reported. Usage: soak-generated.sh INEQ [N]; SOAK_SEED and JOBS (default: all cores) apply.
set -euo pipefail
ineq=$(realpath "$1")
count=${2:-10000}
seed=${SOAK_SEED:-1}
jobs=${JOBS:-$(nproc)}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
  echo "soak-generated: $1" >&2
  exit 1
}
start=$SECONDS

echo "generating $count puzzles (seed $seed) with -j $jobs in $dir"
"$ineq" generate -n "$count" --seed "$seed" -j "$jobs" --out "$dir" --json > "$dir/made.jsonl"
(cd "$dir" && find . -maxdepth 1 -name '[0-9]*.txt' -printf '%f\n' | sort) > "$dir/files"
made=$(wc -l < "$dir/made.jsonl")
files=$(wc -l < "$dir/files")
[ "$made" -eq "$count" ] && [ "$files" -eq "$count" ] ||
  fail "asked for $count puzzles, the generator reported $made and wrote $files files"

echo "verifying by exhaustive search"
# Each puzzle's solutions counted up to 2; exactly one is the only good answer.
(cd "$dir" && xargs -r -a files -n 100000 "$ineq" verify -j "$jobs" --json) > "$dir/verified.jsonl" ||
  fail "ineq verify failed"
unique=$(grep -c '"solutions":1,"limit":2}$' "$dir/verified.jsonl" || true)
if [ "$unique" -ne "$count" ]; then
  echo "puzzles without exactly one solution:"
  grep -v '"solutions":1,"limit":2}$' "$dir/verified.jsonl" | head -20 || true
  fail "$unique of $count puzzles have exactly one solution"
fi

echo "rating on $jobs processes"
# `ineq rate` works on one thread, so the list is cut into one part per core, each rated on its own.
split -n "l/$jobs" -d -a 3 "$dir/files" "$dir/part."
pids=()
for part in "$dir"/part.[0-9]*; do
  (cd "$dir" && xargs -r -a "$part" "$ineq" rate --json > "$part.rated") &
  pids+=("$!")
done
for pid in "${pids[@]}"; do wait "$pid" || fail "ineq rate failed"; done

# Both sides as "file techniques", sorted by file. A rating line that is not a solved puzzle keeps
# its whole text, so it cannot match the generator's line.
sed -E 's/^\{"file":"([^"]*\/)?([^"/]*)",.*"techniques":\[([^]]*)\].*$/\2 \3/' "$dir/made.jsonl" | sort > "$dir/made.txt"
cat "$dir"/part.*.rated | sed -E 's/^\{"file":"([^"]*)","solved":true,"status":"solved","techniques":\[([^]]*)\]\}$/\1 \2/' |
  sort > "$dir/rated.txt"
rated=$(wc -l < "$dir/rated.txt")
[ "$rated" -eq "$count" ] || fail "ineq rate gave $rated lines for $count puzzles"
if ! diff -q "$dir/made.txt" "$dir/rated.txt" > /dev/null; then
  echo "ratings differ from what the generator reported (< generator, > ineq rate):"
  diff "$dir/made.txt" "$dir/rated.txt" | head -20 || true
  fail "some ratings differ"
fi
echo "$count generated puzzles in $((SECONDS - start)) s: each has exactly one solution, each rated as made"
