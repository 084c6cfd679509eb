#!/usr/bin/env bash
# Makes the Debian package with CPack into a folder of its own and reads it as dpkg would: its
# fields (the version is the one ineq --version prints, and every shared library the programs
# load comes from a package the Depends field names), and its contents, exactly the programs,
# the manual page, the completion and the sample puzzles, each as the build and the source tree
# have it. Then the unpacked ineq checks a sample puzzle.
# Usage: deb_test.sh CPACK CPACK_CONFIG INEQ SOURCE_DIR
set -uo pipefail
cpack=$1 config=$2 ineq=$3 src=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/ineq-deb-test.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! "$cpack" --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack failed"
  exit 1
fi
version=$("$ineq" --version | awk '{ print $2 }')
arch=$(dpkg --print-architecture)
deb=$work/out/ineq_${version}_${arch}.deb
debs=$(cd "$work/out" && ls *.deb)
[ "$debs" = "ineq_${version}_${arch}.deb" ] || { echo "FAIL: cpack made '$debs', expected ineq_${version}_${arch}.deb"; exit 1; }

dpkg-deb -I "$deb" >/dev/null || fail "dpkg-deb -I cannot read the package"
field() { dpkg-deb -f "$deb" "$1"; }
while IFS='=' read -r name want; do
  got=$(field "$name")
  [ "$got" = "$want" ] || fail "field $name is '$got', expected '$want'"
done <<FIELDS
Package=ineq
Version=$version
Architecture=$arch
Section=games
FIELDS
[ -n "$(field Maintainer)" ] || fail "no Maintainer field"
[ -n "$(field Description)" ] || fail "no Description field"
# The packages Depends names, without their versions.
depends=$(field Depends | tr ',' '\n' | sed 's/(.*//; s/ //g' | sort -u)
grep -qx fonts-dejavu-core <<< "$depends" || fail "Depends lacks fonts-dejavu-core, the font ineq print asks for"

# The files (directories aside) the package holds.
listing=$(dpkg-deb -c "$deb") || fail "dpkg-deb -c cannot list the package"
files=$(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<< "$listing" | sort)
expected=$( (printf '%s\n' usr/bin/ineq usr/bin/ineq-editor usr/bin/ineq-generator usr/bin/ineq-player \
  usr/bin/ineq-solver usr/share/man/man1/ineq.1.gz usr/share/bash-completion/completions/ineq
  cd "$src/puzzles" && ls *.txt | sed 's|^|usr/share/ineq/|') | sort)
[ "$files" = "$expected" ] || fail "the package holds other files than expected:"$'\n'"$(diff <(echo "$expected") <(echo "$files"))"
awk '$1 !~ /^d/ && $2 != "root/root" { print "FAIL: " $6 " is owned by " $2; bad = 1 } END { exit bad }' \
  <<< "$listing" || failures=$((failures + 1))

root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
for program in ineq ineq-editor ineq-generator ineq-player ineq-solver; do
  [ -x "$root/usr/bin/$program" ] || { fail "usr/bin/$program is not executable"; continue; }
  # Each library the program needs, by the package that holds it on this machine.
  for soname in $(readelf -d "$root/usr/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldconfig -p | awk -v s="$soname" '$1 == s { print $NF; exit }')
    [ -n "$path" ] || { fail "$program needs $soname, which ldconfig does not know"; continue; }
    owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null | head -1 | sed 's/:.*//')
    [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -1 | sed 's/:.*//')
    [ -n "$owner" ] || { fail "no package holds $path ($soname)"; continue; }
    grep -qx "$owner" <<< "$depends" || fail "$program needs $soname from $owner, which Depends does not name"
  done
done
# The libraries print opens at run time: not loaded at start-up, and each from a package Depends names.
needed=$(readelf -d "$root/usr/bin/ineq" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
opened=$(sed -n 's/.*Soname = "\(.*\)";/\1/p' "$src/print/cairo_library.h")
[ -n "$opened" ] || fail "print/cairo_library.h names no library"
for soname in $opened; do
  ! grep -qx "$soname" <<< "$needed" || fail "ineq loads $soname at start-up"
  path=$(ldconfig -p | awk -v s="$soname" '$1 == s { print $NF; exit }')
  owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null | head -1 | sed 's/:.*//')
  grep -qx "$owner" <<< "$depends" || fail "print opens $soname from '$owner', which Depends does not name"
done
gunzip -c "$root/usr/share/man/man1/ineq.1.gz" | cmp -s - "$src/docs/ineq.1" || fail "the manual page is not docs/ineq.1"
cmp -s <("$ineq" completion) "$root/usr/share/bash-completion/completions/ineq" ||
  fail "the completion is not what ineq completion writes"
for sample in "$src"/puzzles/*.txt; do
  cmp -s "$sample" "$root/usr/share/ineq/${sample##*/}" || fail "usr/share/ineq/${sample##*/} differs from the source's"
done
out=$("$root/usr/bin/ineq" check "$root/usr/share/ineq/easy1.txt" 2>&1)
[ "$out" = "$root/usr/share/ineq/easy1.txt: solved" ] || fail "the packaged ineq checks easy1.txt as '$out'"
[ "$("$root/usr/bin/ineq" --version)" = "ineq $version" ] || fail "the packaged ineq gives another version"

[ $failures -eq 0 ] && echo "deb: $(basename "$deb"), $(wc -l <<< "$files") files; Depends: $(field Depends)"
[ $failures -eq 0 ]
