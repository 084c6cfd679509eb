#!/usr/bin/env bash
# Sources the bash completion script the build wrote and calls its function as bash does on Tab,
# with COMP_WORDS and COMP_CWORD set: the first word completes to the commands the help lists,
# a dash after a command to every option its help lists, an option's value to its choices or to
# files, and nothing after a number option.
# Usage: completion_test.sh INEQ COMPLETION_SCRIPT
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
ineq=$(realpath "$1") script=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The completions for a command line whose last word is the one being completed, sorted, on one line.
complete_line() {
  bash --norc --noprofile -c '
    . "$1" || exit 1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    _ineq ineq "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "
  ' complete_line "$script" "$@"
}

expect() {
  local want=$1
  shift
  local got
  got=$(complete_line "$@")
  [ "$got" = "$want" ] || fail "completing '$*': got '$got', expected '$want'"
}

bash --norc --noprofile -c '. "$1" && complete -p ineq' sh "$script" | grep -q -- '-F _ineq ineq$' ||
  fail "the script registers no completion function for ineq"

words=$("$here/help_words.sh" "$ineq") || { echo "FAIL: could not read $ineq's help"; exit 1; }
commands=$(awk 'NF == 1' <<< "$words")
top=$(awk '$1 == "ineq" { print $2 }' <<< "$words")
expect "$(printf '%s\n' $commands $top | sort | tr '\n' ' ')" ineq ''
for command in $commands; do
  expect "$(awk -v c="$command" '$1 == c && NF == 2 { print $2 }' <<< "$words" | sort | tr '\n' ' ')" \
    ineq "$command" -
done

mkdir -p "$work/set/sub"
touch "$work/set/easy1.txt" "$work/set/easy2.txt" "$work/set/hard.txt"
cd "$work"
# Case: the words after ineq, then what they complete to.
while IFS='|' read -r want line; do
  [ -n "$line" ] || continue
  read -r -a args <<< "$line"
  # A trailing '' stands for the empty word under the cursor.
  [ "${args[-1]}" = "''" ] && args[-1]=
  expect "$want" ineq "${args[@]}"
done <<'CASES'
check |ch
generate |gen
--force --format |generate -n 3 --fo
files ids jsonl |generate --format ''
jsonl |generate --format = j
extreme |generate --level ex
1 2 4 6 |print --per-page ''
--paper |print --pa
--per-page |print --pe
|check -j ''
|generate --seed ''
set/easy1.txt set/easy2.txt |check set/ea
set/easy1.txt set/easy2.txt |check --json set/e
set/easy1.txt set/easy2.txt |show --png set/ea
set/easy1.txt set/easy2.txt set/hard.txt set/sub |rate set/
--jobs --json |rate set/easy1.txt --j
--json |rate set/easy1.txt --js
CASES

[ $failures -eq 0 ] && echo "completion: ok"
[ $failures -eq 0 ]
