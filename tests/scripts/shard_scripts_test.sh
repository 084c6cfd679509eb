#!/usr/bin/env bash
# The shard script and the join: a shard is the slice of one run, written whole or not at all; a
# whole shard is left alone; two runs of one shard at once both end well; the join refuses a corpus
# that is not whole and otherwise gives one run's bytes.
# Usage: shard_scripts_test.sh INEQ SCRIPTS_DIR WORK_DIR
set -euo pipefail
ineq=$(realpath "$1") scripts=$(realpath "$2") work=$(realpath -m "$3")
shard=$scripts/generate-shard.sh join=$scripts/join-shards.sh
rm -rf "$work"
mkdir -p "$work/bin"
failures=0
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what" >&2; failures=$((failures + 1)); fi
}
no_part_left() { [ -z "$(find "$1" -name '.shard-*.part-*')" ]; }
same_file() { [ "$(stat -c '%i %Y %s' "$1")" = "$2" ]; }
fname() { printf '%s/shard-%06d.jsonl' "$1" "$2"; }

# One run of 8 shards of 5 from index 11 (--first 11), the bytes every shard is held to.
"$ineq" generate -n 40 --first 11 --seed 9 --format jsonl > "$work/one-run.jsonl"
slice() { sed -n "$(($1 * 5 + 1)),$(($1 * 5 + 5))p" "$work/one-run.jsonl"; }

# Stand-ins for ineq: one that fails, one that leaves out the first line, one whose last line has
# another index, one that writes a line and then waits to be stopped, one that waits for a second run.
cat > "$work/bin/fails" <<'EOF'
#!/bin/sh
echo "made to fail" >&2; exit 3
EOF
cat > "$work/bin/short" <<EOF
#!/bin/sh
"$ineq" "\$@" | tail -n +2
EOF
cat > "$work/bin/late" <<EOF
#!/bin/sh
"$ineq" "\$@" | sed '\$s/"index":\([0-9]*\),/"index":1\1,/'
EOF
cat > "$work/bin/stalls" <<EOF
#!/bin/sh
echo '{"index":1,'
echo \$\$ > "$work/stalled.pid"
exec sleep 600
EOF
cat > "$work/bin/meets" <<EOF
#!/bin/sh
# Both runs of the shard are past their start before either makes its puzzles.
touch "$work/meet.\$\$"
n=0
while [ "\$(ls "$work" | grep -c '^meet\.')" -lt 2 ]; do
  n=\$((n + 1)); [ \$n -lt 6000 ] || exit 9; sleep 0.01
done
exec "$ineq" "\$@"
EOF
chmod +x "$work"/bin/*

# Made: shard 3 is the fourth slice (indexes 26 to 30), a leading zero in K read as decimal.
d=$work/made
check "shard 3 made" "$shard" --ineq "$ineq" --seed 9 --size 5 --first 11 "$d" 03
check "shard 3 is the fourth slice of one run" cmp -s "$(fname "$d" 3)" <(slice 3)
check "no part file left" no_part_left "$d"
check "shard 8 made (leading zeros)" "$shard" --ineq "$ineq" --seed 9 --size 5 --first 11 "$d" 0008
check "shard 8 runs from index 51" grep -q '"index":51,' "$(fname "$d" 8)"

# Whole: run again, with an ineq that would fail, it does nothing and ends well.
stamp=$(stat -c '%i %Y %s' "$(fname "$d" 3)")
check "a whole shard run again ends well" "$shard" --ineq "$work/bin/fails" --seed 9 --size 5 --first 11 "$d" 3
check "a whole shard run again is untouched" same_file "$(fname "$d" 3)" "$stamp"

# Faults: no shard file, no part file, status 1 (usage: 2).
fault() {
  local what=$1 want=$2 status=0 dir
  shift 2
  dir=$work/fault-${what// /-}
  "$shard" --seed 9 --size 5 --first 11 "$@" "$dir" 2 2> "$work/err" || status=$?
  check "$what: status $want" [ "$status" -eq "$want" ]
  check "$what: no shard file" [ ! -e "$(fname "$dir" 2)" ]
  [ ! -d "$dir" ] || check "$what: no part file" no_part_left "$dir"
}
fault "ineq fails" 1 --ineq "$work/bin/fails"
fault "a line short" 1 --ineq "$work/bin/short"
fault "another last index" 1 --ineq "$work/bin/late"
fault "no size" 2 --size '' --ineq "$ineq"
fault "size not a number" 2 --size 5x --ineq "$ineq"

# Stopped by SIGTERM while ineq runs: ineq stopped too, nothing left.
d=$work/stopped
"$shard" --ineq "$work/bin/stalls" --size 5 "$d" 0 2> /dev/null &
pid=$!
for ((i = 0; i < 6000; i++)); do [ -s "$work/stalled.pid" ] && break; sleep 0.01; done
check "the stalling ineq started" [ -s "$work/stalled.pid" ]
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
check "a shard stopped by SIGTERM: status 143" [ "$status" -eq 143 ]
check "a shard stopped by SIGTERM: ineq stopped with it" bash -c '! kill -0 "$(cat "$1")" 2>/dev/null' _ "$work/stalled.pid"
check "a shard stopped by SIGTERM: no shard file" [ ! -e "$(fname "$d" 0)" ]
check "a shard stopped by SIGTERM: no part file" no_part_left "$d"

# Two runs of one shard at once (a retried shard whose first try still runs): both end well.
d=$work/twice
"$shard" --ineq "$work/bin/meets" --seed 9 --size 5 --first 11 "$d" 5 & first_run=$!
"$shard" --ineq "$work/bin/meets" --seed 9 --size 5 --first 11 "$d" 5 & second_run=$!
check "two runs at once: the first ends well" wait "$first_run"
check "two runs at once: the second ends well" wait "$second_run"
check "two runs at once: the shard is the slice" cmp -s "$(fname "$d" 5)" <(slice 5)
check "two runs at once: no part file left" no_part_left "$d"

# The join: the eight shards give one run's bytes; each fault is told, with status 1.
d=$work/join
for k in 0 1 2 3 4 5 6 7; do "$shard" --ineq "$ineq" --seed 9 --size 5 --first 11 "$d" "$k"; done
check "the join of whole shards is one run" cmp -s <("$join" --first 11 "$d" 8 5 2> /dev/null) "$work/one-run.jsonl"
: > "$d/.shard-000002.jsonl.part-elsewhere-1"
check "a part file left is not joined" cmp -s <("$join" --first 11 "$d" 8 5 2> "$work/err") "$work/one-run.jsonl"
check "a part file left is told" grep -q "1 part files" "$work/err"
join_fault() {
  local what=$1 message=$2 status=0 dir=$work/join-${1// /-}
  shift 2
  rm -rf "$dir"
  cp -a "$d" "$dir"
  (cd "$dir" && eval "$1")
  "$join" --first 11 "$dir" "${2:-8}" 5 > "$work/out" 2> "$work/err" || status=$?
  check "join, $what: status 1" [ "$status" -eq 1 ]
  check "join, $what: told ($message)" grep -q "$message" "$work/err"
  check "join, $what: nothing written" [ ! -s "$work/out" ]
}
join_fault "a shard missing" "1 of 8 shards missing: 6" 'rm shard-000006.jsonl'
join_fault "the last shard missing" "1 of 9 shards missing: 8" ':' 9
join_fault "a shard a line short" "shard 4 has 4 lines, not 5" 'sed -i "\$d" shard-000004.jsonl'
join_fault "a shard of other indexes" "shard 3 does not run from index 26 to 30" 'cp shard-000002.jsonl shard-000003.jsonl'
join_fault "one index in two names" "shard 1 twice" 'cp shard-000001.jsonl shard-1.jsonl'
join_fault "a shard past the last" "shard-000007.jsonl is past the last shard, 6" ':' 7
# A fault inside a shard, where its first and last lines are right: the stream check finds it.
status=0
dir=$work/join-inside
cp -a "$d" "$dir"
sed -i '2{h;d};3{G}' "$dir/shard-000001.jsonl"
"$join" --first 11 "$dir" 8 5 > /dev/null 2> "$work/err" || status=$?
check "join, two lines swapped inside a shard: status 1" [ "$status" -eq 1 ]
check "join, two lines swapped inside a shard: told" grep -q "line 7 has index 18, not 17" "$work/err"

((failures == 0)) || { echo "$failures checks failed" >&2; exit 1; }
echo "all checks passed"
