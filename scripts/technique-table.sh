#!/usr/bin/env bash
# Writes the README's table of techniques again from the technique table (engine/techniques.h),
# between its markers; a test holds the README to it.
#   scripts/technique-table.sh [BUILD]   (BUILD defaults to build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
cmake --build "$build" --target technique_table > /dev/null
table=$("$build/tools/technique_table")
/usr/bin/python3 - "$table" <<'PY'
import sys
table = sys.argv[1]
text = open("README.md").read()
start, end = "<!-- techniques -->\n", "<!-- /techniques -->"
a, b = text.index(start) + len(start), text.index(end)
open("README.md", "w").write(text[:a] + table + "\n" + text[b:])
PY
