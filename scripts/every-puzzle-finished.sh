#!/usr/bin/env bash
# Every puzzle finished: with every technique, each puzzle of one solution ends solved, by the whole
# runs and along the explained path (so ineq hint has a step at every board until the end). Shown on
# COUNT puzzles of each of the peer's levels (sgt-unequal, Debian sgt-puzzles: t e k x r), on RANDOM
# random puzzles and as many minimal ones, and on GENERATED puzzles of ineq's top level, whose paths
# take the most trials; then ineq itself on the peer's hardest level, as a user runs it.
#   scripts/every-puzzle-finished.sh [BUILD] [COUNT] [RANDOM] [GENERATED]
# BUILD is the build folder (build/release), COUNT 300, RANDOM 100000, GENERATED 3000; JOBS (4)
# threads. Exit 0 when every puzzle was finished.
set -euo pipefail
build=${1:-build/release}
count=${2:-300}
random=${3:-100000}
generated=${4:-3000}
jobs=${JOBS:-4}
ineq=$build/cli/ineq
finished=$build/tests/soak/every_puzzle_finished
peer=/usr/games/sgt-unequal
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The top level: the last that ineq generate --level names.
top=$("$ineq" generate --help | sed -n 's/.*Keep only puzzles whose hardest technique is of this level: .*, \([a-z]*\) (.*/\1/p')
[ -n "$top" ] || { echo "$0: no levels in '$ineq generate --help'" >&2; exit 1; }

ids=()
for level in t e k x r; do
    "$peer" --generate "$count" "5d$level" 2>/dev/null >"$work/peer-5d$level"
    ids+=(--ids "$work/peer-5d$level")
done
"$ineq" generate -n "$generated" --level "$top" --format ids -j "$jobs" >"$work/ineq-$top"
ids+=(--ids "$work/ineq-$top")

status=0
"$finished" "${ids[@]}" --random "$random" --minimal "$random" --jobs "$jobs" | sed "s|$work/||" || status=1

# The tool as a user runs it, on the peer's hardest level: every explained path ends solved, and so
# does the hint's path from every board it passes (the same path).
mkdir "$work/r"
"$ineq" import --out "$work/r/" <"$work/peer-5dr" >/dev/null
open=0
for file in "$work"/r/*.txt; do
    last=$("$ineq" solve --explain --techniques all --json "$file" | tail -n 1)
    case $last in *'"status":"solved"'*) ;; *) open=$((open + 1)); echo "not solved: $file" ;; esac
done
echo "ineq solve --explain --techniques all on the peer's 5dr: $(ls "$work"/r/*.txt | wc -l) puzzles, $open not solved"
[ "$open" -eq 0 ] || status=1
exit $status
