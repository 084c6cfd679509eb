#!/usr/bin/env bash
# Joins the shards that scripts/generate-shard.sh made in DIR into one corpus on standard output,
# in index order, after checking that the corpus is whole: the shards 0 to SHARDS - 1 each there
# once, each of SIZE lines from its first index to its last; then, as it writes, that the lines run
# from index FIRST up by one, so that their count and the last index are those of one run.
# Nothing is written unless every shard is there and whole. Part files left by attempts that were
# cut short are counted on standard error and otherwise ignored.
#   join-shards.sh [--first FIRST] DIR SHARDS SIZE > corpus.jsonl
set -euo pipefail

usage() {
  echo "usage: join-shards.sh [--first FIRST] DIR SHARDS SIZE > corpus.jsonl" >&2
  exit 2
}
fail() {
  echo "join-shards: $*" >&2
  exit 1
}

first=1
if [ "${1:-}" = --first ]; then
  [ $# -ge 2 ] || usage
  first=$2
  shift 2
fi
[ $# -eq 3 ] || usage
dir=$1 shards=$2 size=$3
for v in "$first" "$shards" "$size"; do [[ $v =~ ^[0-9]+$ ]] || usage; done
first=$((10#$first)) shards=$((10#$shards)) size=$((10#$size))
((first >= 1 && shards >= 1 && size >= 1)) || usage
[ -d "$dir" ] || fail "no folder $dir"

# The shard files by index, the number in their name (so that the padding does not matter); two names of one index (shard-7 and shard-000007) are a fault.
declare -a file_of=()
problems=0
while IFS= read -r name; do
  [[ $name =~ ^shard-([0-9]+)\.jsonl$ ]] || continue
  k=$((10#${BASH_REMATCH[1]}))
  if ((k >= shards)); then
    echo "join-shards: $name is past the last shard, $((shards - 1))" >&2
    problems=$((problems + 1))
  elif [ -n "${file_of[k]:-}" ]; then
    echo "join-shards: shard $k twice: ${file_of[k]##*/} and $name" >&2
    problems=$((problems + 1))
  else
    file_of[k]=$dir/$name
  fi
done < <(find "$dir" -mindepth 1 -maxdepth 1 -name 'shard-*.jsonl' -printf '%f\n')

missing=()
for ((k = 0; k < shards; k++)); do
  f=${file_of[k]:-}
  if [ -z "$f" ]; then
    missing+=("$k")
    continue
  fi
  from=$((first + k * size)) last=$((first + (k + 1) * size - 1))
  lines=$(wc -l < "$f")
  if ((lines != size)); then
    echo "join-shards: shard $k has $lines lines, not $size" >&2
    problems=$((problems + 1))
  elif ! head -n 1 "$f" | grep -q "\"index\":$from," || ! tail -n 1 "$f" | grep -q "\"index\":$last,"; then
    echo "join-shards: shard $k does not run from index $from to $last" >&2
    problems=$((problems + 1))
  fi
done
if ((${#missing[@]} > 0)); then
  echo "join-shards: ${#missing[@]} of $shards shards missing: ${missing[*]:0:20}$( ((${#missing[@]} > 20)) && echo ' ...')" >&2
  problems=$((problems + ${#missing[@]}))
fi
((problems == 0)) || fail "the corpus is not whole (faults: $problems); nothing written"

parts=$(find "$dir" -mindepth 1 -maxdepth 1 -name '.shard-*.part-*' | wc -l)
((parts == 0)) || echo "join-shards: $parts part files of attempts cut short left in $dir (not joined)" >&2

# The lines in order, each checked for the index that follows the one before (awk's numbers hold
# every index up to 2^53 exactly).
for ((k = 0; k < shards; k++)); do printf '%s\0' "${file_of[k]}"; done |
  xargs -0 cat |
  awk -v first="$first" -v shards="$shards" -v want="$((shards * size))" '
    {
      if (!match($0, /"index":[0-9]+,/)) { printf "join-shards: line %d has no index\n", NR > "/dev/stderr"; bad = 1; exit 1 }
      index_ = substr($0, RSTART + 8, RLENGTH - 9) + 0
      if (index_ != first + NR - 1) {
        printf "join-shards: line %d has index %.0f, not %.0f\n", NR, index_, first + NR - 1 > "/dev/stderr"; bad = 1; exit 1
      }
      print
    }
    END {
      if (bad) exit 1
      if (NR != want) { printf "join-shards: %d lines joined, not %d\n", NR, want > "/dev/stderr"; exit 1 }
      printf "join-shards: %d shards, %.0f lines, the last index %.0f\n", shards, NR, first + NR - 1 > "/dev/stderr"
    }'
