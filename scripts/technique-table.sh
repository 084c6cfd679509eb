#!/usr/bin/env bash
# Writes the table of techniques in docs/rating.md again from the technique table
# (engine/techniques.h), between its markers; a test holds the page to it.
#   scripts/technique-table.sh [BUILD]   (BUILD defaults to build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
cmake --build "$build" --target technique_table > /dev/null
table=$("$build/tools/technique_table")
/usr/bin/python3 - "$table" <<'PY'
import sys
table = sys.argv[1]
text = open("docs/rating.md").read()
start, end = "<!-- techniques -->\n", "<!-- /techniques -->"
a, b = text.index(start) + len(start), text.index(end)
open("docs/rating.md", "w").write(text[:a] + table + "\n" + text[b:])
PY
