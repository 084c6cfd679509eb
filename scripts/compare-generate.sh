#!/usr/bin/env bash
# Runs `ineq generate` of two builds over a table of option sets and compares, byte for byte, what
# each prints on standard output and standard error, its status, and the files it writes (names and
# contents). A change meant to keep behaviour passes this against the build it started from.
# Usage: compare-generate.sh OLD_INEQ NEW_INEQ; SEED (default 11) and JOBS (default 4) apply.
# The sets whose names cross 9999/10000 compare the files by index, with the zeros of padding
# dropped: a run there named its files by the width of its last index before.
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
seed=${SEED:-11}
jobs=${JOBS:-4}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

sets=(
  "-n 400 --format jsonl"
  "-n 400 --format ids"
  "-n 300 --json"
  "-n 200"
  "-n 60 --first 123456 --format jsonl"
  "-n 30 --givens 2-4 --signs 8-12 --format jsonl"
  "-n 30 --givens 0-1 --json"
  "-n 20 --needs np,nl --format jsonl"
  "-n 20 --needs hp,ch --json"
)
for code in cc np hp xw ch ii lc mc nl ac fc; do
  sets+=("-n 40 --needs $code --format jsonl" "-n 10 --needs $code --json")
done
for level in trivial easy tricky hard extreme; do
  sets+=("-n 30 --level $level --format jsonl" "-n 10 --level $level --json")
done
sets+=("-n 20 --level hard --needs ii --format jsonl" "-n 20 --level extreme --needs nl,ac --json")
# Across the width of the names.
byIndex=("-n 20 --first 9990 --json" "-n 5 --first 99998 --json")

# Runs one build with the options in its own folder: out, err, status, and the folder's listing
# and files.
run() {
  local ineq=$1 where=$2 options=$3
  mkdir -p "$where/out"
  (cd "$where" && set +e && "$ineq" generate --seed "$seed" -j "$jobs" $options $(case "$options" in
    *--format\ i* | *--format\ j*) ;; *) echo --out out ;; esac) > stdout 2> stderr
    echo $? > status)
}

# Drops the zeros that pad a numbered name, in the listings and the file names.
unpad() {
  local where=$1
  sed -i -E 's/(^|[/"])0+([1-9][0-9]*\.txt)/\1\2/g' "$where/stdout"
  for f in "$where"/out/*.txt; do
    [ -e "$f" ] || continue
    local base
    base=$(basename "$f")
    local bare
    bare=$(echo "$base" | sed -E 's/^0+([1-9])/\1/')
    [ "$base" = "$bare" ] || mv "$f" "$where/out/$bare"
  done
}

compared=0
failed=0
check() {
  local options=$1 padded=$2
  local a="$dir/a$compared" b="$dir/b$compared"
  run "$old" "$a" "$options"
  run "$new" "$b" "$options"
  if [ "$padded" = yes ]; then
    unpad "$a"
    unpad "$b"
  fi
  if diff -r "$a" "$b" > "$dir/diff" 2>&1; then
    echo "same: generate --seed $seed $options ($(wc -l < "$a/stdout") lines, $(ls "$a/out" | wc -l) files)"
  else
    echo "DIFFERENT: generate --seed $seed $options"
    head -20 "$dir/diff"
    failed=$((failed + 1))
  fi
  compared=$((compared + 1))
}

for options in "${sets[@]}"; do check "$options" no; done
for options in "${byIndex[@]}"; do check "$options" yes; done
echo "$compared option sets compared, $failed different"
[ "$failed" -eq 0 ]
