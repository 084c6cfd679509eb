#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset, clang with ASan and UBSan) and runs each for
# SECONDS seconds, FUZZ_JOBS targets at a time (default: up to 4 cores). Each target grows its own
# corpus in build/fuzz/corpus/, seeded from fuzz/corpus/, which stays as committed. A crash, leak,
# timeout or out-of-memory fails the run; the input is kept in build/fuzz/artifacts/.
#
#   scripts/fuzz.sh SECONDS [TARGET...]      targets: puzzle_file file_name game_id engine
set -euo pipefail

usage() { echo "usage: $0 SECONDS [TARGET...]" >&2; exit 2; }
[ $# -ge 1 ] || usage
seconds=$1
shift
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -ge 1 ] || usage

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=build/fuzz
all_targets=(puzzle_file file_name game_id engine)
if [ $# -gt 0 ]; then targets=("$@"); else targets=("${all_targets[@]}"); fi
for t in "${targets[@]}"; do
  [[ " ${all_targets[*]} " == *" $t "* ]] || { echo "unknown fuzz target: $t" >&2; exit 2; }
done

cores=$(nproc)
[ "$cores" -le 4 ] || cores=4
jobs=${FUZZ_JOBS:-$cores}

mkdir -p "$build"
if ! { cmake --preset fuzz && cmake --build --preset fuzz -j "$jobs"; } >"$build/build.log" 2>&1; then
  echo "fuzz targets: build failed" >&2
  tail -n 30 "$build/build.log" >&2
  exit 1
fi

# Longest input each target is given: a puzzle file is about a hundred bytes, a typed line or an ID
# a few dozen; the engine reads at most a few hundred bytes of its input.
max_len() {
  case $1 in
    puzzle_file) echo 1024 ;;
    file_name) echo 256 ;;
    game_id) echo 512 ;;
    engine) echo 512 ;;
  esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# Runs one target; its log goes to build/fuzz/logs/TARGET.log.
run_target() {
  local t=$1
  local corpus="$build/corpus/$t" seeds="fuzz/corpus/$t"
  mkdir -p "$corpus" "$build/artifacts" "$build/logs"
  "$build/fuzz/${t}_fuzz" "$corpus" "$seeds" \
    -max_total_time="$seconds" -max_len="$(max_len "$t")" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" \
    >"$build/logs/$t.log" 2>&1
}

failed=0
report() {
  local t=$1 rc=$2 log="$build/logs/$1.log" runs
  runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -n 1)
  if [ "$rc" -eq 0 ] && [ -n "$runs" ]; then
    printf '%-12s %10s runs in %ss\n' "$t" "$runs" "$seconds"
  else
    failed=1
    echo "$t: FAILED (exit status $rc); from $log:"
    # The first report of the fault and where the input was kept; the whole log stays in the file.
    local first
    first=$(grep -n -m 1 -E 'invariant broken|runtime error|ERROR: |Assertion' "$log" | cut -d: -f1 || true)
    if [ -n "$first" ]; then
      sed -n "${first},$((first + 24))p" "$log"
      grep -E '^(artifact_prefix|Test unit written)' "$log" || true
    else
      tail -n 25 "$log"
    fi
  fi
}

# At most $jobs targets run at once; results are told in the order the targets were named.
pids=()
for i in "${!targets[@]}"; do
  if [ "$i" -ge "$jobs" ]; then
    j=$((i - jobs))
    rc=0
    wait "${pids[$j]}" || rc=$?
    report "${targets[$j]}" "$rc"
    pids[$j]=
  fi
  run_target "${targets[$i]}" &
  pids[$i]=$!
done
for i in "${!targets[@]}"; do
  [ -n "${pids[$i]}" ] || continue
  rc=0
  wait "${pids[$i]}" || rc=$?
  report "${targets[$i]}" "$rc"
done
exit "$failed"
