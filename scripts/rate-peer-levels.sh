#!/usr/bin/env bash
# How ineq rates the peer's levels: makes COUNT puzzles of each level of sgt-unequal (Debian
# sgt-puzzles) and prints, for each, how many need which hardest technique, as a Markdown table.
#   scripts/rate-peer-levels.sh [INEQ] [COUNT]
set -euo pipefail
ineq=${1:-build/release/cli/ineq}
count=${2:-300}
peer=/usr/games/sgt-unequal
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The codes in the rating's order, as ineq's help lists them.
order=$("$ineq" rate --help | sed -n '/^Techniques, in the rating.s order/,/^$/p' | awk 'NR > 1 && NF { print $1 }' | paste -sd' ')
[ -n "$order" ] || { echo "$0: no technique list in '$ineq rate --help'" >&2; exit 1; }
printf '| peer level | puzzles | none |'
for code in $order; do printf ' %s |' "$code"; done
printf ' unsolved |\n|---|---|---|'
for code in $order; do printf -- '---|'; done
printf -- '---|\n'
for level in t e k x r; do
  "$peer" --generate "$count" "5d$level" 2>/dev/null > "$work/$level.ids"
  mkdir "$work/$level"
  "$ineq" import --out "$work/$level" < "$work/$level.ids" > /dev/null
  "$ineq" rate --json "$work/$level"/*.txt | python3 -c '
import json, sys
order = sys.argv[2].split()
counts = {k: 0 for k in ["none"] + order + ["unsolved"]}
n = 0
for line in sys.stdin:
    r = json.loads(line)
    n += 1
    if not r["solved"]:
        counts["unsolved"] += 1
    elif not r["techniques"]:
        counts["none"] += 1
    else:
        counts[max(r["techniques"], key=order.index)] += 1
print("| " + sys.argv[1] + " | " + str(n) + " | " + " | ".join(str(counts[k]) for k in counts) + " |")
' "$level" "$order"
done
