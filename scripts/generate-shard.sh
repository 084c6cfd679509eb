#!/bin/sh
# Makes shard K of a corpus of JSON lines into DIR/shard-K.jsonl (K padded to six digits): the SIZE
# puzzles of the indexes FIRST + K * SIZE on, the same bytes whatever host runs it and however often.
# Output goes to a part file named for this host and process, renamed only once whole, so a shard
# cut short leaves no shard file and two runs of one shard at once cannot mix; a shard already
# whole is left as it is and the script does nothing. GNU parallel (over ssh or not) and the
# Kubernetes Job both run it. Exit status: 0 the shard is whole, 1 it could not be made, 2 usage.
#   generate-shard.sh --size N [--seed S] [--first FIRST] [--jobs J] [--ineq PATH] DIR K
set -u

usage() {
  echo "usage: generate-shard.sh --size N [--seed S] [--first FIRST] [--jobs J] [--ineq PATH] DIR K" >&2
  exit 2
}
fail() {
  echo "generate-shard: $*" >&2
  exit 1
}
whole_number() {
  case $1 in '' | *[!0-9]*) return 1 ;; esac
}

size='' seed=1 first=1 jobs=1 ineq=ineq
while [ $# -gt 0 ]; do
  case $1 in
    --size | --seed | --first | --jobs | --ineq) [ $# -ge 2 ] || usage ;;
  esac
  case $1 in
    --size) size=$2 ;;
    --seed) seed=$2 ;;
    --first) first=$2 ;;
    --jobs) jobs=$2 ;;
    --ineq) ineq=$2 ;;
    --) shift; break ;;
    -*) usage ;;
    *) break ;;
  esac
  shift 2
done
[ $# -eq 2 ] || usage
dir=$1 k=$2
for v in "$size" "$first" "$k"; do whole_number "$v" || usage; done
# Without their leading zeros, which the shell's arithmetic would read as octal.
decimal() {
  set -- "${1#"${1%%[!0]*}"}"
  echo "${1:-0}"
}
size=$(decimal "$size") first=$(decimal "$first") k=$(decimal "$k")
[ "$size" -ge 1 ] && [ "$first" -ge 1 ] || usage

from=$((first + k * size))
last=$((from + size - 1))
shard=$dir/$(printf 'shard-%06d.jsonl' "$k")
[ -e "$shard" ] && exit 0

part=$dir/.$(printf 'shard-%06d.jsonl' "$k").part-$(uname -n)-$$
# A part file of this run never outlives it, but for a kill no trap sees.
# ineq runs in the background so that a signal to this script reaches it at once and stops it.
child=''
# A stopped shard ends only once its ineq has: nothing of it runs on after the status is told.
stop() {
  if [ -n "$child" ]; then
    kill "$child" 2>/dev/null
    wait "$child" 2>/dev/null
  fi
  exit "$1"
}
trap 'rm -f "$part"' EXIT
trap 'stop 129' HUP
trap 'stop 130' INT
trap 'stop 143' TERM
mkdir -p "$dir" || fail "cannot make $dir"
"$ineq" generate --seed "$seed" --format jsonl -j "$jobs" -n "$size" --first "$from" > "$part" &
child=$!
wait "$child" || fail "shard $k: ineq generate failed (status $?)"
child=''
lines=$(wc -l < "$part") || fail "shard $k: cannot read $part"
[ "$lines" -eq "$size" ] || fail "shard $k: $lines lines made, not $size"
tail -n 1 "$part" | grep -q "\"index\":$last," || fail "shard $k: the last line is not index $last"
# On the disk before it is named whole, so that a host that dies after the rename leaves it whole.
sync "$part" || fail "shard $k: cannot sync $part"
mv -f "$part" "$shard" || fail "shard $k: cannot rename $part to $shard"
