#!/usr/bin/env bash
# Installs the Debian package in a root that mmdebstrap makes from Debian packages alone (the
# minbase variant, with apt pulling in what the package's Depends name from the mirror), then runs
# the installed ineq there: its version, a check and a rating of a sample puzzle, a printed sheet
# (the font and cairo the package depends on), each window program's --help, the completion and
# the manual page where the package put them.
#   scripts/check-deb.sh DEB [WORKDIR]   (default build/deb-check; as root, with mmdebstrap and
#                                         the Debian mirror; KEEP=1 keeps the root)
set -euo pipefail
die() { echo "check-deb: $*" >&2; exit 1; }
[ $# -ge 1 ] || die "usage: check-deb.sh DEB [WORKDIR]"
deb=$(realpath "$1")
work=$(realpath -m "${2:-build/deb-check}")
suite=${SUITE:-$(. /etc/os-release && echo "$VERSION_CODENAME")}
mirror=${MIRROR:-http://deb.debian.org/debian}
[ -f "$deb" ] || die "no package $1 (make deb makes one)"
[ "$(id -u)" -eq 0 ] || die "needs root (mmdebstrap and chroot)"
command -v mmdebstrap >/dev/null || die "mmdebstrap is missing: apt-get install mmdebstrap"
version=$(dpkg-deb -f "$deb" Version)

rm -rf --one-file-system "$work"
mkdir -p "$work"
# Run inside the root by the last hook, while mmdebstrap has /proc, /sys and /dev mounted there.
cat > "$work/in-root.sh" <<IN_ROOT
#!/bin/sh
set -eu
cd /tmp
fail() { echo "FAIL: \$*"; exit 1; }
[ "\$(ineq --version)" = "ineq $version" ] || fail "ineq --version: \$(ineq --version)"
out=\$(ineq check /usr/share/ineq/easy1.txt)
[ "\$out" = "/usr/share/ineq/easy1.txt: solved" ] || fail "ineq check: \$out"
echo "\$out"
ineq rate /usr/share/ineq/pairs.txt
ineq print -o sheet.pdf /usr/share/ineq/*.txt
[ "\$(head -c 5 sheet.pdf)" = "%PDF-" ] || fail "ineq print wrote no PDF"
for program in solver editor generator player; do
  ineq-\$program --help >/dev/null || fail "ineq-\$program --help"
done
bash -c '. /usr/share/bash-completion/completions/ineq && complete -p ineq' | grep -q _ineq ||
  fail "the completion registers nothing"
[ -s /usr/share/man/man1/ineq.1.gz ] || fail "no manual page"
echo "in a minbase root of $suite: ineq $version installed; check, rate, print, the programs' --help and the completion work"
IN_ROOT
chmod +x "$work/in-root.sh"

mmdebstrap --variant=minbase --mode=root \
  --hook-dir=/usr/share/mmdebstrap/hooks/file-mirror-automount \
  --include="$deb" \
  --customize-hook="copy-in $work/in-root.sh /tmp" \
  --customize-hook='chroot "$1" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root /tmp/in-root.sh' \
  "$suite" "$work/root" "$mirror"
[ "${KEEP:-0}" = 1 ] || rm -rf --one-file-system "$work/root"
