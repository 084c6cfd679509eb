#!/usr/bin/env bash
# Builds the image of deploy/Containerfile without a container engine, to show that its package
# lists are enough: each stage starts from a Debian root made by mmdebstrap from Debian packages
# alone (what the stage's debian image holds), and its RUN, COPY and USER lines are carried out in
# a chroot. Then the last stage's entrypoint runs as its user, and so does the command of the
# Kubernetes Job in deploy/generate-job.yaml (the shard script), for one shard, twice: the second
# run must leave the whole shard as it is.
#   deploy/check-image.sh [WORKDIR]   (default build/image-check; as root, with mmdebstrap and the
#                                      Debian mirror; KEEP=1 keeps the roots, JOBS sets -j)
set -euo pipefail
self=$(realpath "${BASH_SOURCE[0]}")
here=$(dirname "$self")
path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin

# Called back inside a mount namespace of its own: /proc, /sys and /dev for the root, gone with it.
if [ "${1:-}" = --in-root ]; then
  root=$2 user=$3 home=$4
  shift 4
  mount -t proc proc "$root/proc"
  mount -t sysfs -o ro sysfs "$root/sys"
  mount --rbind /dev "$root/dev"
  exec chroot --userspec="$user" "$root" /usr/bin/env -i PATH="$path" HOME="$home" \
    CMAKE_BUILD_PARALLEL_LEVEL="$JOBS" "$@"
fi

src=$(dirname "$here")
containerfile=$here/Containerfile
job=$here/generate-job.yaml
work=$(realpath -m "${1:-$src/build/image-check}")
mirror=${MIRROR:-http://deb.debian.org/debian}
security_mirror=${SECURITY_MIRROR:-http://deb.debian.org/debian-security}
export JOBS=${JOBS:-$(nproc)}
logs=$work/logs
step=0

die() { echo "check-image: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || die "needs root (mmdebstrap and chroot)"
command -v mmdebstrap >/dev/null || die "mmdebstrap is missing: apt-get install mmdebstrap"

# Runs a step with its output in a log of its own; a failing step shows the end of its log, and
# one run with SHOW=1 shows all of it. The step runs apart and is waited for, so that its first
# failing command ends it (a function called as a condition would go on past it).
run_step() {
  local what=$1 start=$SECONDS log
  shift
  step=$((step + 1))
  log=$logs/$(printf %02d "$step").log
  printf '%s\n' "$what" > "$log"
  ("$@") >> "$log" 2>&1 </dev/null &
  if wait $!; then
    printf '[%4d s] %s\n' $((SECONDS - start)) "$what"
    if [ "${SHOW:-0}" = 1 ]; then sed '1d; s/^/         /' "$log"; fi
  else
    tail -n 40 "$log" >&2
    die "failed after $((SECONDS - start)) s: $what (log: $log; the roots are kept in $work)"
  fi
}

# A command in ROOT as USER (uid:gid), with the environment an image gives: PATH and HOME only.
in_root() {
  local root=$1 user=$2 home=/
  shift 2
  [ "$user" = 0:0 ] && home=/root
  unshare --mount --fork -- "$self" --in-root "$root" "$user" "$home" "$@"
}

# Nothing may be mounted under the work folder before it is removed.
remove_work() {
  if awk -v w="$work" '$5 == w || index($5, w "/") == 1 { found = 1 } END { exit !found }' \
       /proc/self/mountinfo; then
    die "something is mounted under $work; unmount it first"
  fi
  rm -rf --one-file-system "$work"
}

# The Containerfile's instructions, one a line: comment and empty lines dropped (inside a continued
# instruction too), and lines ending in a backslash joined with the next.
instructions() {
  awk '
    /^[ \t]*#/ || /^[ \t]*$/ { next }
    { line = $0; if (sub(/\\$/, "", line)) { held = held line; next }; print held line; held = "" }
    END { if (held != "") print held }
  ' "$1"
}

# The root a debian:SUITE or debian:SUITE-slim image starts from: the minbase variant (the
# required packages and apt), with slim's leaving out of documentation, manuals and locales.
make_root() {
  local dir=$1 image=$2 suite opts=()
  case $image in
    debian:*-slim) suite=${image#debian:}; suite=${suite%-slim}
      for p in doc groff info linda lintian locale man; do
        opts+=(--dpkgopt="path-exclude=/usr/share/$p/*")
      done
      opts+=(--dpkgopt='path-include=/usr/share/doc/*/copyright') ;;
    debian:*) suite=${image#debian:} ;;
    *) die "no Debian root for the image $image" ;;
  esac
  mmdebstrap --variant=minbase "${opts[@]}" "$suite" "$dir" \
    "deb $mirror $suite main" "deb $mirror $suite-updates main" \
    "deb $security_mirror $suite-security main"
  # The network as the engine would give it, for the RUN lines' apt-get.
  cp -L /etc/resolv.conf "$dir/etc/resolv.conf"
}

# COPY from the build context (this checkout, without its build trees and git data) or from an
# earlier stage's root, owned by root as the engine does.
copy_in() {
  local from=$1 from_root=$2 source=$3 root=$4 dest=$5
  if [ -z "$from" ]; then
    if [ -d "$src/$source" ]; then
      mkdir -p "$root$dest"
      tar -C "$src/$source" --exclude=./build --exclude=./.git --owner=0 --group=0 -cf - . |
        tar -C "$root$dest" -xf -
    else
      install -D -o 0 -g 0 "$src/$source" "$root$dest"
    fi
  else
    mkdir -p "$(dirname "$root$dest")"
    cp -a "$from_root$source" "$root$dest"
  fi
}

# The last stage: its entrypoint tells its version and makes three game IDs, as its user.
check_entrypoint() {
  local root=$1 user=$2 out
  shift 2
  out=$(in_root "$root" "$user" "$@" --version) || return 1
  echo "--version: $out"
  [[ $out =~ ^ineq\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "not a version"; return 1; }
  out=$(in_root "$root" "$user" "$@" generate -n 3 --format ids) || return 1
  printf '%s\n' "$out"
  [ "$(grep -Ec '^5:([0-9][UDLR]*,){25}$' <<< "$out")" -eq 3 ] || { echo "not three game IDs"; return 1; }
}

# The Job's command for one shard as the image's user, into a /corpus that user may write.
check_job() {
  local root=$1 user=$2 index=7 args shard lines stamp
  grep -Eq '^ *command: \["/bin/sh", "-c"\]$' "$job" || { echo "the Job's command is not /bin/sh -c"; return 1; }
  # The folded block after "- >-": its lines joined with spaces.
  args=$(awk '
    started && match($0, /^ */) && RLENGTH <= indent && NF { exit }
    started { sub(/^ +/, ""); printf "%s%s", sep, $0; sep = " " }
    /^ *- >-$/ { started = 1; match($0, /^ */); indent = RLENGTH }
  ' "$job")
  [ -n "$args" ] || { echo "no args block in $job"; return 1; }
  echo "args: $args"
  mkdir -p "$root/corpus"
  chown "$user" "$root/corpus"
  in_root "$root" "$user" /usr/bin/env JOB_COMPLETION_INDEX=$index /bin/sh -c "$args" || return 1
  shard=$root/corpus/shard-$(printf %06d $index).jsonl
  stamp=$(stat -c '%i %Y %s' "$shard") || return 1
  in_root "$root" "$user" /usr/bin/env JOB_COMPLETION_INDEX=$index /bin/sh -c "$args" || return 1
  [ "$(stat -c '%i %Y %s' "$shard")" = "$stamp" ] || { echo "the shard was made again"; return 1; }
  ls -la "$root/corpus"
  [ -z "$(find "$root/corpus" -name '.shard-*.part-*')" ] || { echo "a part file is left"; return 1; }
  lines=$(wc -l < "$shard") || return 1
  echo "$shard: $lines lines"
  [ "$lines" -eq 10000 ] || return 1
  head -n 1 "$shard" | grep -q '"index":70001,' || { echo "the shard does not start at 70001"; return 1; }
  tail -n 1 "$shard" | grep -q '"index":80000,' || { echo "the shard does not end at 80000"; return 1; }
}

remove_work
mkdir -p "$logs"
started=$SECONDS
declare -A stage_root=()
stage=-1 root='' user=0:0 entrypoint=()
while read -r -u 3 keyword rest; do
  case ${keyword^^} in
    FROM)
      read -r image as name extra <<< "$rest"
      { [ -z "$as$name" ] || { [ "${as^^}" = AS ] && [ -n "$name" ]; }; } && [ -z "$extra" ] ||
        die "only FROM IMAGE [AS NAME] is carried out: FROM $rest"
      stage=$((stage + 1)) root=$work/stage-$stage user=0:0 entrypoint=()
      stage_root[$stage]=$root
      [ -n "$name" ] && stage_root[$name]=$root
      run_step "stage ${name:-$stage}: FROM $image (mmdebstrap)" make_root "$root" "$image" ;;
    RUN)
      [[ $rest != \[* ]] || die "only the shell form of RUN is carried out: RUN $rest"
      run_step "stage ${name:-$stage}: RUN ${rest:0:70}..." in_root "$root" "$user" /bin/sh -c "$rest" ;;
    COPY)
      read -r -a words <<< "$rest"
      from=''
      [[ ${words[0]} == --from=* ]] && { from=${words[0]#--from=}; words=("${words[@]:1}"); }
      [ ${#words[@]} -eq 2 ] || die "only COPY [--from=STAGE] SOURCE DEST is carried out: COPY $rest"
      from_root=''
      if [ -n "$from" ]; then
        from_root=${stage_root[$from]:-}
        [ -n "$from_root" ] || die "no stage $from before: COPY $rest"
      fi
      run_step "stage ${name:-$stage}: COPY $rest" \
        copy_in "$from" "$from_root" "${words[0]}" "$root" "${words[1]}" ;;
    USER)
      [[ $rest =~ ^[0-9]+:[0-9]+$ ]] || die "only USER UID:GID is carried out: USER $rest"
      user=$rest ;;
    ENTRYPOINT)
      [[ $rest == \[*\] && $rest != *\\* ]] || die "only ENTRYPOINT [\"...\", ...] is read: $rest"
      mapfile -t entrypoint < <(grep -o '"[^"]*"' <<< "$rest" | sed 's/^"//; s/"$//') ;;
    *) die "this check cannot carry out $keyword" ;;
  esac
done 3< <(instructions "$containerfile")
[ ${#entrypoint[@]} -gt 0 ] || die "the last stage has no ENTRYPOINT"

SHOW=1 run_step "image: ${entrypoint[*]} --version, generate -n 3 --format ids as $user" \
  check_entrypoint "$root" "$user" "${entrypoint[@]}"
SHOW=1 run_step "image: the Job's command for shard 7 as $user" check_job "$root" "$user"
echo "check-image: the image builds and runs ($((SECONDS - started)) s in all; logs in $logs)"
if [ "${KEEP:-0}" = 1 ]; then
  echo "check-image: the roots are kept in $work"
else
  for ((i = 0; i <= stage; i++)); do rm -rf --one-file-system "${stage_root[$i]}"; done
fi
