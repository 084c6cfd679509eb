#!/bin/bash
# Installs the build into a prefix of its own and checks what lands there: the programs under the
# suite's names and no others, none named like a command of the system, each answering --help under
# its installed name, the sample puzzles as they are in the source tree, the manual page where man
# finds it, and the bash completion where bash-completion loads it, registering a function for ineq.
# Usage: install_test.sh CMAKE BUILD_DIR PUZZLES_DIR MAN_PAGE
set -u
cmake=$1 build=$2 puzzles=$3 page=$4
prefix=$(mktemp -d "${TMPDIR:-/tmp}/ineq-install-test.XXXXXX") || exit 1
trap 'rm -rf "$prefix"' EXIT
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

if ! "$cmake" --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
    cat "$prefix.log"
    rm -f "$prefix.log"
    fail "cmake --install failed"
    exit 1
fi
rm -f "$prefix.log"

installed=$(cd "$prefix/bin" && ls -A | sort | tr '\n' ' ')
expected="ineq ineq-editor ineq-generator ineq-player ineq-solver "
[ "$installed" = "$expected" ] || fail "bin/ holds '$installed', expected '$expected'"

# The directories where a system keeps its commands, whatever PATH this test runs with.
for name in $installed; do
    [ -f "$prefix/bin/$name" ] && [ -x "$prefix/bin/$name" ] || fail "bin/$name is not an executable file"
    for dir in /usr/bin /bin /usr/sbin /sbin /usr/games /usr/local/games; do
        if [ -e "$dir/$name" ] || [ -L "$dir/$name" ]; then fail "bin/$name would stand in for $dir/$name"; fi
    done
done

# Run without a display: --help needs none, and says the name the program was installed under.
for program in solver editor generator player; do
    name=ineq-$program
    [ -x "$prefix/bin/$name" ] || continue
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$name" --help 2>&1)
    status=$?
    [ $status -eq 0 ] || fail "$name --help ended with status $status: $out"
    usage="usage: $name [FILE | GAME-ID]"
    [ $program = generator ] && usage="usage: $name"
    [ "${out%%$'\n'*}" = "$usage" ] || fail "$name --help begins '${out%%$'\n'*}', expected '$usage'"
    version=$("$prefix/bin/ineq" --version)
    [ "${out##*$'\n'}" = "$version" ] || fail "$name --help ends '${out##*$'\n'}', expected '$version' as ineq --version says"
done

samples=$(cd "$puzzles" && ls *.txt | sort | tr '\n' ' ')
shared=$(cd "$prefix/share/ineq" 2>/dev/null && ls -A | sort | tr '\n' ' ')
[ "$shared" = "$samples" ] || fail "share/ineq holds '$shared', expected '$samples'"
for file in $samples; do
    cmp -s "$puzzles/$file" "$prefix/share/ineq/$file" || fail "share/ineq/$file differs from puzzles/$file"
done

shared=$(cd "$prefix/share" && ls -A | sort | tr '\n' ' ')
[ "$shared" = "bash-completion ineq man " ] || fail "share/ holds '$shared', expected 'bash-completion ineq man '"

found=$(man --manpath="$prefix/share/man" -w ineq 2>&1)
[ "$found" = "$prefix/share/man/man1/ineq.1.gz" ] || fail "man finds '$found' for ineq, expected share/man/man1/ineq.1.gz"
gunzip -c "$prefix/share/man/man1/ineq.1.gz" 2>/dev/null | cmp -s - "$page" || fail "share/man/man1/ineq.1.gz is not $page"

completion=$prefix/share/bash-completion/completions/ineq
registered=$(bash --norc --noprofile -c '. "$1" && complete -p ineq' sh "$completion" 2>&1)
[ "$registered" = "complete -o filenames -F _ineq ineq" ] || fail "the installed completion registers '$registered'"
cmp -s "$completion" <("$prefix/bin/ineq" completion) || fail "the installed completion is not what the installed ineq writes"

[ $failed -eq 0 ] && echo "installed: $installed"
exit $failed
