#!/usr/bin/env bash
# Prints what ineq's help lists, one a line: "ineq OPTION" for the tool's own options, then for each
# command "CMD" and "CMD OPTION" for each of its options (-j and --jobs apart), read from
# `ineq --help` and `ineq CMD --help` as a user reads them.
# Usage: help_words.sh INEQ
set -euo pipefail
ineq=$1

# The option names at the start of the lines of an Options: section: -j,--jobs INT... gives -j and
# --jobs; --rating{level} [=techniques] gives --rating.
options_of() {
  awk '/^Options:/ { on = 1; next } /^[^ ]/ { on = 0 } on && /^  -/ { print $1 }' |
    tr ',' '\n' | sed -e 's/[={].*//' -e 's/\[.*//'
}

help=$("$ineq" --help)
options_of <<< "$help" | sed 's/^/ineq /'
commands=$(awk '/^Subcommands:/ { on = 1; next } /^[^ ]/ { on = 0 } on && /^  [a-z]/ { print $1 }' <<< "$help")
[ -n "$commands" ] || { echo "help_words: no commands in $ineq --help" >&2; exit 1; }
for command in $commands; do
  echo "$command"
  "$ineq" "$command" --help | options_of | sed "s/^/$command /"
done
