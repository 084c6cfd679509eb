#!/usr/bin/env bash
# Runs the package installer against stand-in dpkg, dpkg-query, apt-get, sudo and id commands that
# are alone on PATH, so no real package tool or sudo can be reached and the machine's own packages
# do not matter. The stand-ins append each call to a log, which the cases then read.
# Usage: install_deps_test.sh [INSTALLER]   (default: scripts/install-deps.sh beside this tree)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
installer=$(realpath "${1:-$here/../../scripts/install-deps.sh}")
bash=$(command -v bash)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The stand-ins find their settings beside themselves: uid (what `id -u` prints), default (the state
# of a package not named in states, empty for unknown), states ("package<TAB>state" lines) and
# apt-fails (present: apt-get install fails). Each call is logged as
# "tool<TAB>via-sudo<TAB>DEBIAN_FRONTEND<TAB>args".
write_standins() {
  local dir=$1
  mkdir -p "$dir"
  cat > "$dir/lib.sh" <<'EOF'
dir=${0%/*}
log() { printf '%s\t%s\t%s\t%s\n' "${0##*/}" "${STANDIN_VIA_SUDO:-0}" "${DEBIAN_FRONTEND:-}" "$*" >> "$dir/calls"; }
state_of() {
  local p=$1 name st
  while IFS=$'\t' read -r name st; do
    [ "$name" = "$p" ] && { printf '%s' "$st"; return; }
  done < "$dir/states"
  printf '%s' "$(< "$dir/default")"
}
EOF
  cat > "$dir/id" <<'EOF'
#!/bin/bash
. "${0%/*}/lib.sh"
[ "$1" = "-u" ] || exit 2
if [ "${STANDIN_VIA_SUDO:-0}" = 1 ]; then echo 0; else echo "$(< "$dir/uid")"; fi
EOF
  # dpkg-query -W -f='${Status}' PKG prints the state; an unknown package is an error, as in dpkg.
  cat > "$dir/dpkg-query" <<'EOF'
#!/bin/bash
. "${0%/*}/lib.sh"
log "$@"
pkg=${!#}
st=$(state_of "$pkg")
[ -n "$st" ] || { echo "dpkg-query: no packages found matching $pkg" >&2; exit 1; }
printf '%s' "$st"
EOF
  # dpkg -s succeeds for any package dpkg knows of, also one with only its config files left.
  cat > "$dir/dpkg" <<'EOF'
#!/bin/bash
. "${0%/*}/lib.sh"
log "$@"
pkg=${!#}
st=$(state_of "$pkg")
[ -n "$st" ] || { echo "dpkg-query: package '$pkg' is not installed" >&2; exit 1; }
printf 'Package: %s\nStatus: %s\n' "$pkg" "$st"
EOF
  cat > "$dir/apt-get" <<'EOF'
#!/bin/bash
. "${0%/*}/lib.sh"
log "$@"
[ "$1" = install ] && [ -e "$dir/apt-fails" ] && exit 100
exit 0
EOF
  # Like sudo: the environment is reset except for VAR=value arguments (or kept with -E), and the
  # command runs as root.
  cat > "$dir/sudo" <<'EOF'
#!/bin/bash
. "${0%/*}/lib.sh"
log "$@"
keep=0
while [ $# -gt 0 ]; do
  case $1 in
    -E) keep=1 ;;
    -*) ;;
    *) break ;;
  esac
  shift
done
vars=()
while [ $# -gt 0 ] && [[ $1 == *=* ]]; do vars+=("$1"); shift; done
if [ $keep = 1 ]; then
  exec /usr/bin/env "${vars[@]}" STANDIN_VIA_SUDO=1 "$@"
fi
exec /usr/bin/env -i PATH="$PATH" "${vars[@]}" STANDIN_VIA_SUDO=1 "$@"
EOF
  chmod +x "$dir"/id "$dir"/dpkg-query "$dir"/dpkg "$dir"/apt-get "$dir"/sudo
  : > "$dir/calls"
  : > "$dir/states"
  : > "$dir/default"
}

fail() {
  echo "FAIL [$case_name] $1" >&2
  failures=$((failures + 1))
}

# The packages the installer asked about, in order (from dpkg-query or dpkg).
queried() { awk -F'\t' '$1 == "dpkg-query" || $1 == "dpkg" { n = split($4, a, " "); print a[n] }' "$1/calls"; }
# The calls of one tool, as "via-sudo<TAB>frontend<TAB>args".
calls_of() { awk -F'\t' -v t="$2" '$1 == t { print $2 "\t" $3 "\t" $4 }' "$1/calls"; }

# Checks that the apt-get calls are exactly an update, then an install of the expected packages,
# non-interactive, each through sudo or not as expected.
expect_installed() {
  local dir=$1 via=$2 expected=$3
  local apt
  apt=$(calls_of "$dir" apt-get)
  local n
  n=$(printf '%s' "$apt" | grep -c '' || true)
  [ "$n" -eq 2 ] || { fail "expected apt-get update and install, got $n apt-get calls: [$apt]"; return; }
  local update install
  update=$(printf '%s\n' "$apt" | sed -n 1p)
  install=$(printf '%s\n' "$apt" | sed -n 2p)
  [[ $(cut -f3 <<< "$update") == update* ]] || fail "first apt-get call is not update: $update"
  [[ $(cut -f3 <<< "$install") == install* ]] || fail "second apt-get call is not install: $install"
  [ "$(cut -f1 <<< "$update")" = "$via" ] && [ "$(cut -f1 <<< "$install")" = "$via" ] ||
    fail "apt-get through sudo should be $via: $apt"
  [ "$(cut -f2 <<< "$install")" = noninteractive ] || fail "apt-get install without DEBIAN_FRONTEND=noninteractive: $install"
  local args
  args=$(cut -f3 <<< "$install")
  [[ " $args " == *" -y "* ]] || fail "apt-get install does not say -y: $install"
  # The packages named are exactly the expected ones (options aside).
  local named
  named=$(tr ' ' '\n' <<< "${args#install}" | grep -v '^-' | grep -v '^$' | sort)
  [ "$named" = "$(sort <<< "$expected")" ] || fail "apt-get install named [$(echo $named)], expected [$(echo $expected)]"
}

# Runs the installer once with the stand-ins of one case, with nothing but them on PATH (the stand-ins
# themselves use only shell builtins); sets status and leaves the output in out and err.
run_case() {
  local dir=$1
  (cd "$work" && /usr/bin/env -i PATH="$dir" HOME="$work" "$bash" "$installer" > "$dir/out" 2> "$dir/err" < /dev/null)
  status=$?
}

# The cases: name, uid, whether a sudo stand-in exists, default state, packages in other states
# ("pkg=state;..."), whether apt-get install fails, and what must happen:
#   root / sudo: update and install of the missing packages, directly or through sudo
#   told: no apt-get call, a non-zero status, a message naming apt-get install and the packages
#   nothing: no apt-get or sudo call, status 0
#   failed: the installer's status is non-zero
installed="install ok installed"
cases=(
  "root, every package missing|0|no||||root"
  "root with sudo at hand, every package missing|0|yes||||root"
  "root, one package with only its config files|0|no|$installed|xdotool=deinstall ok config-files||root"
  "user with sudo, every package missing|1000|yes||||sudo"
  "user with sudo, one package with only its config files|1000|yes|$installed|cmake=deinstall ok config-files||sudo"
  "user without sudo, every package missing|1000|no||||told"
  "user without sudo, two packages missing|1000|no|$installed|xvfb=deinstall ok config-files;clang=||told"
  "root, every package installed|0|no|$installed|||nothing"
  "user without sudo, every package installed|1000|no|$installed|||nothing"
  "root, apt-get install fails|0|no|||yes|failed"
)

i=0
for row in "${cases[@]}"; do
  IFS='|' read -r case_name uid has_sudo default others apt_fails outcome <<< "$row"
  i=$((i + 1))
  dir="$work/case$i"
  write_standins "$dir"
  echo "$uid" > "$dir/uid"
  printf '%s' "$default" > "$dir/default"
  [ "$has_sudo" = yes ] || rm "$dir/sudo"
  [ "$apt_fails" = yes ] && touch "$dir/apt-fails"
  IFS=';' read -ra entries <<< "$others"
  for e in "${entries[@]}"; do printf '%s\t%s\n' "${e%%=*}" "${e#*=}" >> "$dir/states"; done

  run_case "$dir"

  # The packages expected to be installed: those asked about whose stand-in state is not installed.
  asked=$(queried "$dir")
  [ -n "$asked" ] || fail "the installer asked about no package"
  expected=""
  for p in $asked; do
    st=$(awk -F'\t' -v p="$p" '$1 == p { print $2; f = 1 } END { if (!f) exit 1 }' "$dir/states") || st=$default
    [ "$st" = "$installed" ] || expected+="$p"$'\n'
  done
  expected=${expected%$'\n'}
  while IFS=$'\t' read -r p _; do
    grep -qx -- "$p" <<< "$asked" || fail "the case names $p, which the installer does not ask about"
  done < "$dir/states"

  case $outcome in
    root)
      [ "$status" -eq 0 ] || fail "status $status, stderr: $(cat "$dir/err")"
      [ -z "$(calls_of "$dir" sudo)" ] || fail "root went through sudo: $(calls_of "$dir" sudo)"
      expect_installed "$dir" 0 "$expected"
      ;;
    sudo)
      [ "$status" -eq 0 ] || fail "status $status, stderr: $(cat "$dir/err")"
      [ -n "$(calls_of "$dir" sudo)" ] || fail "no call through sudo"
      expect_installed "$dir" 1 "$expected"
      ;;
    told)
      [ "$status" -ne 0 ] || fail "status 0 although nothing could be installed"
      [ -z "$(calls_of "$dir" apt-get)" ] || fail "apt-get was called: $(calls_of "$dir" apt-get)"
      line=$(grep -F 'apt-get install' "$dir/err" | head -n 1)
      [ -n "$line" ] || { fail "no message naming apt-get install; stderr: $(cat "$dir/err")"; continue; }
      for p in $expected; do
        [[ " $line " == *" $p "* ]] || fail "the apt-get install line does not name $p: $line"
      done
      ;;
    nothing)
      [ "$status" -eq 0 ] || fail "status $status, stderr: $(cat "$dir/err")"
      [ -z "$expected" ] || fail "the case itself is wrong: $expected reported missing"
      [ -z "$(calls_of "$dir" apt-get)$(calls_of "$dir" sudo)" ] || fail "something was installed: $(calls_of "$dir" apt-get) $(calls_of "$dir" sudo)"
      ;;
    failed)
      [ "$status" -ne 0 ] || fail "status 0 although apt-get install failed"
      ;;
  esac
  [ "$outcome" = nothing ] || [ -n "$expected" ] || fail "the case itself is wrong: no package is missing"
done

if [ "$failures" -gt 0 ]; then
  echo "install_deps_test: $failures failed checks" >&2
  exit 1
fi
echo "install_deps_test: ${#cases[@]} cases passed"
