#!/usr/bin/env bash
# Holds the manual page to the tool: every command that `ineq --help` lists has its own section
# under COMMANDS, every option that `ineq CMD --help` lists is named in that section (-h and
# --help, which all take, and the tool's own options under OPTIONS), no section or option tag
# names one the tool lacks, the TECHNIQUES table is the help's, and the page renders with no
# warning from man.
# Usage: man_page_test.sh INEQ PAGE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
ineq=$1 page=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

words=$("$here/help_words.sh" "$ineq") || { echo "FAIL: could not read $ineq's help"; exit 1; }
[ -r "$page" ] || { echo "FAIL: no page $page"; exit 1; }

# The page's text without comments and font changes, with \- as -, \(dq as " and tabs kept.
text=$(sed -e '/^\.\\"/d; /^'"'"'\\"/d' -e 's/\\-/-/g; s/\\(dq/"/g; s/\\&//g' \
  -e 's/\\f[BIRP]//g; s/\\f(..//g' "$page")

# The lines of section NAME (.SH NAME up to the next .SH) or of subsection .SS NAME of COMMANDS.
section() { awk -v n="$1" '/^\.SH / { on = ($0 == ".SH " n) ; next } on' <<< "$text"; }
command_section() {
  section COMMANDS | awk -v n="$1" '/^\.SS / { on = ($0 == ".SS " n); next } on'
}
# True when the option stands in the text as a word of its own (--json, not --jsonl or -json).
names() { grep -qE -- "(^|[^-[:alnum:]])$2([^-[:alnum:]]|\$)" <<< "$1"; }

top=$(section OPTIONS)
for option in $(awk '$1 == "ineq" { print $2 }' <<< "$words"); do
  names "$top" "$option" || fail "OPTIONS does not name ineq's $option"
done

commands=$(awk 'NF == 1' <<< "$words")
for command in $commands; do
  body=$(command_section "$command")
  [ -n "$body" ] || { fail "COMMANDS has no section for $command"; continue; }
  for option in $(awk -v c="$command" '$1 == c && NF == 2 { print $2 }' <<< "$words"); do
    case $option in -h | --help) continue ;; esac
    names "$body" "$option" || fail "the section of $command does not name its $option"
  done
  # The tag of each .TP entry: the options it lists must be the command's.
  for tagged in $(awk '/^\.TP/ { getline; print }' <<< "$body" | grep -oE -- '(^| )--?[a-z][a-z-]*' | tr -d ' '); do
    grep -qxF -- "$command $tagged" <<< "$words" || fail "the section of $command lists $tagged, which $command lacks"
  done
done
for listed in $(section COMMANDS | awk '/^\.SS / { print $2 }'); do
  grep -qxF -- "$listed" <<< "$commands" || fail "COMMANDS has a section for $listed, which ineq --help does not list"
done

# The technique table, as check --help gives it: code, the solver's key, name.
table=$(section TECHNIQUES | awk '/^\.TS/ { on = 1; getline; next } /^\.TE/ { on = 0 } on')
help_table=$("$ineq" check --help | sed -n 's/^  \([a-z][a-z]\)  \(.\)  \(.*\)$/\1\t\2\t\3/p')
[ -n "$help_table" ] || fail "no technique table in $ineq check --help"
[ "$table" = "$help_table" ] || fail "TECHNIQUES differs from the help's table:"$'\n'"$(diff <(echo "$help_table") <(echo "$table"))"

# man prints groff's warnings on standard error, all of them with --warnings=w; none may come.
rendered=$(MANWIDTH=80 MANPAGER=cat PAGER=cat man --warnings=w -l "$page" 2>"$work/warnings")
status=$?
warnings=$(< "$work/warnings")
[ $status -eq 0 ] || fail "man -l ended with status $status"
[ -z "$warnings" ] || fail "man -l warned: $warnings"
grep -q '^COMMANDS$' <<< "$rendered" || fail "the rendered page has no COMMANDS heading"
# mandb and whatis read the NAME line this way.
lexgrog "$page" >/dev/null 2>&1 || fail "lexgrog finds no NAME line that whatis could use"

[ $failures -eq 0 ] && echo "man page: ok"
[ $failures -eq 0 ]
