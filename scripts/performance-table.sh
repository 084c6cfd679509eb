#!/usr/bin/env bash
# Runs the benchmarks of bench/ and writes their medians, with the date and the machine, between the
# markers of docs/performance.md. A release build; each benchmark three times, the median kept.
#   scripts/performance-table.sh [BUILD]   (BUILD defaults to build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
cmake --build "$build" --target check_bench editor_bench generate_bench verify_bench play_bench player_bench > /dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for bench in check editor generate verify play player; do
    "$build/bench/${bench}_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
        --benchmark_format=json --benchmark_out="$out/$bench.json" --benchmark_out_format=json > /dev/null
done
machine="$(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores, $(c++ --version | head -1)"
/usr/bin/python3 - "$out" "$(date -u +%Y-%m-%d)" "$machine" <<'PY'
import json, sys
out, day, machine = sys.argv[1:4]
unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
def shown(seconds):
    for name, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {name}"
    return f"{seconds / 1e-9:.3g} ns"
rows = []
for bench in ("check", "editor", "generate", "verify", "play", "player"):
    for b in json.load(open(f"{out}/{bench}.json"))["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        seconds = b["cpu_time"] * unit[b["time_unit"]]
        rows.append(f"| `{bench}_bench` | `{b['run_name']}` | {shown(seconds)} | {1 / seconds:,.0f} |")
table = "\n".join([f"Made by `scripts/performance-table.sh` on {day}: {machine}; release build, one core, the",
                   "median of three repetitions of each benchmark (CPU time).", "",
                   "| program | benchmark | time a call | calls a second |", "|---|---|---|---|"] + rows)
path = "docs/performance.md"
text = open(path).read()
start, end = "<!-- bench -->\n", "<!-- /bench -->"
a, b = text.index(start) + len(start), text.index(end)
open(path, "w").write(text[:a] + table + "\n" + text[b:])
PY
