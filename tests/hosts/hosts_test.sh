#!/usr/bin/env bash
# A corpus made in shards over ssh on test hosts of its own: each host is a network namespace on
# this machine with an sshd of its own, on a bridge in a further namespace from which GNU parallel
# runs, so all traffic stays on the test's private addresses. The hosts share the output folder, as
# machines share a network volume. With --lose-host, the last host's ineq stalls in mid-shard once
# some shards are done, and then its sshd and every process on it are killed; the run must still
# end with every shard whole, the cut-short shard made again elsewhere, and the joined corpus byte
# for byte one single run.
# With --figures, the same corpus is timed on 1, 2 and all hosts, without ssh, in one run of
# ineq generate, and with a host lost.
#   hosts_test.sh --ineq PATH --scripts DIR --work DIR [--hosts N] [--shards M] [--size S]
#                 [--slots J] [--seed X] [--lose-host] [--figures]
# Exit status: 0 passed, 1 failed, 77 skipped (not root, or no network namespaces here).
set -euo pipefail

ineq='' scripts='' work='' hosts=4 shards=240 size=20 slots=2 seed=30 lose_host=0 figures=0
while [ $# -gt 0 ]; do
  case $1 in
    --ineq) ineq=$2; shift ;;
    --scripts) scripts=$2; shift ;;
    --work) work=$2; shift ;;
    --hosts) hosts=$2; shift ;;
    --shards) shards=$2; shift ;;
    --size) size=$2; shift ;;
    --slots) slots=$2; shift ;;
    --seed) seed=$2; shift ;;
    --lose-host) lose_host=1 ;;
    --figures) figures=1 ;;
    *) echo "hosts_test: unknown argument $1" >&2; exit 1 ;;
  esac
  shift
done
[ -n "$ineq" ] && [ -n "$scripts" ] && [ -n "$work" ] || { echo "hosts_test: --ineq, --scripts and --work are needed" >&2; exit 1; }
((hosts >= 2 && hosts <= 8)) || { echo "hosts_test: --hosts from 2 to 8" >&2; exit 1; }
ineq=$(realpath "$ineq") scripts=$(realpath "$scripts") work=$(realpath -m "$work")
shard_script=$scripts/generate-shard.sh join_script=$scripts/join-shards.sh

skip() {
  echo "hosts_test: SKIPPED: $*"
  exit 77
}
fail() {
  echo "hosts_test: FAILED: $*" >&2
  exit 1
}
note() { echo "hosts_test: $*"; }

[ "$(id -u)" -eq 0 ] || skip "needs root, to make network namespaces and run sshd in them"
for tool in ip ssh ssh-keygen /usr/sbin/sshd parallel; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing (Debian packages iproute2, openssh-client, openssh-server, parallel: scripts/install-deps.sh)"
done

# Names of this run's namespaces carry its process id, so that runs at once do not meet and one
# killed before its clean-up can be told from one still running.
prefix=ineqhosts$$
ctl=$prefix-ctl
host_ns() { echo "$prefix-h$1"; }
in_ns() {
  local ns=$1
  shift
  ip netns exec "$ns" "$@"
}

# Kills every process in a namespace of this run (new ones may start while the first are killed),
# then removes the namespace; its veth and the bridge go with it.
remove_ns() {
  local ns=$1 pids tries=0
  ip netns list 2>/dev/null | grep -q "^$ns\b" || return 0
  while pids=$(ip netns pids "$ns" 2>/dev/null) && [ -n "$pids" ]; do
    # shellcheck disable=SC2086
    kill -9 $pids 2>/dev/null || true
    tries=$((tries + 1))
    ((tries < 2000)) || { echo "hosts_test: processes left in $ns: $pids" >&2; break; }
    sleep 0.01
  done
  ip netns del "$ns" 2>/dev/null || true
}
cleanup() {
  local status=$? ns
  trap - EXIT INT TERM HUP
  for ns in $(ip netns list 2>/dev/null | awk -v p="$prefix-" 'index($1, p) == 1 { print $1 }'); do
    remove_ns "$ns"
  done
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Namespaces of earlier runs that were killed before their clean-up (a test timeout kills outright).
for ns in $(ip netns list 2>/dev/null | awk '$1 ~ /^ineqhosts[0-9]+-/ { print $1 }'); do
  pid=${ns#ineqhosts}
  pid=${pid%%-*}
  if ! kill -0 "$pid" 2>/dev/null || ! grep -q hosts_test "/proc/$pid/cmdline" 2>/dev/null; then
    note "removing $ns, left by a run that ended without its clean-up"
    remove_ns "$ns"
  fi
done

# Waits until a command succeeds, up to a deadline in seconds; the deadlines are generous, so that
# a loaded machine only makes the test slower.
wait_for() {
  local seconds=$1 what=$2 start=$SECONDS
  shift 2
  until "$@"; do
    ((SECONDS - start < seconds)) || fail "waited $seconds s for $what"
    sleep 0.05
  done
}

rm -rf "$work"
mkdir -p "$work/ssh" "$work/home" "$work/tmp" "$work/logs"
ip netns add "$ctl" 2>"$work/logs/netns.err" ||
  skip "cannot make a network namespace here ($(head -c 200 "$work/logs/netns.err"))"
in_ns "$ctl" ip link set lo up
in_ns "$ctl" ip link add br0 type bridge
in_ns "$ctl" ip addr add 10.77.0.254/24 dev br0
in_ns "$ctl" ip link set br0 up

# The keys, made for this run: one for the client, one for each host, and the hosts' keys known.
ssh-keygen -q -t ed25519 -N '' -C ineq-hosts-test -f "$work/ssh/client_key"
cp "$work/ssh/client_key.pub" "$work/ssh/authorized_keys"
: > "$work/ssh/known_hosts"
cat > "$work/ssh/config" <<EOF
Host host*
  User root
  IdentityFile $work/ssh/client_key
  IdentitiesOnly yes
  UserKnownHostsFile $work/ssh/known_hosts
  GlobalKnownHostsFile /dev/null
  StrictHostKeyChecking yes
  CheckHostIP no
  BatchMode yes
  # The post-quantum hybrid exchange costs about 80 ms of a core per login on this kind of machine,
  # more than a small shard; the test's logins use the elliptic curve alone.
  KexAlgorithms curve25519-sha256
  ConnectTimeout 20
  ServerAliveInterval 5
  ServerAliveCountMax 6
  LogLevel ERROR
EOF
# The daemon refuses to start without its privilege separation folder.
mkdir -p /run/sshd
chmod 755 /run/sshd

declare -a sshd_pid=()
root_home=$(getent passwd root | cut -d: -f6)
[ -d "$root_home" ] || fail "root's home, '$root_home', is not a folder"
for ((i = 1; i <= hosts; i++)); do
  ns=$(host_ns "$i") dir=$work/host$i address=10.77.0.$i
  mkdir -p "$dir"
  ip netns add "$ns"
  in_ns "$ns" ip link set lo up
  in_ns "$ctl" ip link add "port$i" type veth peer name eth0 netns "$ns"
  in_ns "$ctl" ip link set "port$i" master br0 up
  in_ns "$ns" ip addr add "$address/24" dev eth0
  in_ns "$ns" ip link set eth0 up
  ssh-keygen -q -t ed25519 -N '' -C "host$i" -f "$dir/host_key"
  echo "$address $(cut -d' ' -f1,2 "$dir/host_key.pub")" >> "$work/ssh/known_hosts"
  printf 'Host host%d\n  HostName %s\n' "$i" "$address" >> "$work/ssh/config"
  cat > "$dir/sshd_config" <<EOF
ListenAddress $address:22
HostKey $dir/host_key
PidFile $dir/sshd.pid
AuthorizedKeysFile $work/ssh/authorized_keys
PermitRootLogin prohibit-password
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
UseDNS no
PrintMotd no
PrintLastLog no
MaxStartups 200
MaxSessions 200
LogLevel INFO
EOF
  in_ns "$ns" /usr/sbin/sshd -t -f "$dir/sshd_config" || fail "sshd refuses the configuration of host$i"
  # Each host has a home of its own for root, an empty folder put over root's home in the mount
  # namespace that ip netns exec makes (not seen outside it), so that this machine's shell start-up
  # files are not read by the hosts' logins.
  mkdir -p "$dir/home"
  # The host to be lost gets, in the same way, an ineq that stalls once told to: it writes the
  # first lines of its shard and waits to be killed, so that the host dies in mid-shard however
  # loaded this machine is. Until then it is ineq itself.
  stall=$ineq
  if ((lose_host)) && ((i == hosts)); then
    cp "$ineq" "$dir/ineq"
    cat > "$dir/stalling-ineq" <<EOF
#!/bin/sh
[ -e "$work/stall" ] || exec "$dir/ineq" "\$@"
"$dir/ineq" "\$@" | head -n 3
echo \$\$ > "$work/stalled-\$\$"
exec sleep 3600
EOF
    chmod +x "$dir/stalling-ineq"
    stall=$dir/stalling-ineq
  fi
  ip netns exec "$ns" sh -c 'mount --bind "$1" "$6" && { [ "$4" = "$5" ] || mount --bind "$5" "$4"; } &&
    exec /usr/sbin/sshd -D -f "$2" -E "$3"' sh "$dir/home" "$dir/sshd_config" "$dir/sshd.log" "$ineq" "$stall" \
    "$root_home" &
  sshd_pid[i]=$!
  disown "$!"
done
ssh_ctl() { in_ns "$ctl" ssh -F "$work/ssh/config" "$@"; }
for ((i = 1; i <= hosts; i++)); do
  wait_for 60 "host$i to take a login over ssh" ssh_ctl "host$i" true
  # The host is another network: its only address but loopback is its own.
  [ "$(ssh_ctl "host$i" "$(command -v ip)" -4 -o addr show scope global | awk '{ print $4 }')" = "10.77.0.$i/24" ] ||
    fail "host$i does not have the address 10.77.0.$i alone"
done
note "$hosts hosts up on 10.77.0.1 to 10.77.0.$hosts"

logins() {
  local n=$1 i list=''
  for ((i = 1; i <= n; i++)); do list+="${list:+,}$slots/host$i"; done
  echo "$list"
}
# The recipe: one shard script on every host, the joblog kept, a failed shard tried again on
# another host. Started in the background; its process id in run_pid.
start_run() {
  local n=$1 out=$2 joblog=$3
  rm -rf "$out"
  mkdir -p "$out"
  seq 0 $((shards - 1)) |
    in_ns "$ctl" env HOME="$work/home" TMPDIR="$work/tmp" \
      parallel --ssh "ssh -F $work/ssh/config" --sshlogin "$(logins "$n")" --joblog "$joblog" --retries "$hosts" \
      "$shard_script" --ineq "$ineq" --seed "$seed" --size "$size" "$out" '{}' > "$work/logs/run.out" 2> "$work/logs/run.err" &
  run_pid=$!
}

# The shards that ended well, counted in a joblog (after its header, a line for each shard's last
# try), on one host or all.
done_in_log() {
  [ -f "$1" ] || { echo 0; return; }
  awk -F'\t' -v host="${2:-}" 'NR > 1 && $7 == 0 && (host == "" || $2 == host) { n++ } END { print n + 0 }' "$1"
}

# A field of /proc/PID/stat, counted as there (4 the parent, 5 the process group), read after the
# name, which may hold spaces.
field_of() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  stat=${stat##*) }
  read -r -a stat <<< "$stat"
  echo "${stat[$2 - 3]:-}"
}

# Loses host V while it makes a shard, once it and the run have made some: its ineq is told to
# stall (see above), and once a shard script there waits on a stalled ineq with its part file
# half written, that script's process group is killed at once, then the host's sshd and every
# process left on it. The group goes first: the job's wrapper from GNU parallel, on losing its
# connection, would stop the script with SIGTERM, and the script would remove its part file as on
# any stop. The shard cut short is left in lost_shard.
lose_host() {
  local v=$1 out=$2 joblog=$3 ns pid parent part pids start=$SECONDS
  ns=$(host_ns "$v")
  lost_shard=''
  wait_for 300 "host$v and the run to make some shards" \
    eval '(($(done_in_log "$joblog" "host$v") >= 2 && $(done_in_log "$joblog") >= shards / 6))'
  touch "$work/stall"
  while [ -z "$lost_shard" ]; do
    kill -0 "$run_pid" 2>/dev/null || fail "the run ended before host$v could be lost"
    ((SECONDS - start < 300)) || fail "no shard stalled on host$v in 300 s"
    for pid in $(cat "$work"/stalled-* 2>/dev/null); do
      parent=$(field_of "$pid" 4)
      for part in "$out"/.shard-*.part-*-"$parent"; do
        [ -s "$part" ] || continue
        part=${part##*/.shard-}
        lost_shard=$((10#${part%%.*}))
        lost_at=$(now)
        kill -9 -- "-$(field_of "$pid" 5)"
        break 2
      done
    done
    [ -n "$lost_shard" ] || sleep 0.02
  done
  kill -9 "${sshd_pid[v]}"
  while pids=$(ip netns pids "$ns") && [ -n "$pids" ]; do
    # shellcheck disable=SC2086
    kill -9 $pids 2>/dev/null || true
    sleep 0.01
  done
}

# Waits for the run; its status must be 0 (no shard failed for good).
finish_run() {
  local status=0 start=$SECONDS
  while kill -0 "$run_pid" 2>/dev/null; do
    ((SECONDS - start < 600)) || fail "the run took over 600 s"
    sleep 0.05
  done
  wait "$run_pid" || status=$?
  ((status == 0)) || { cat "$work/logs/run.err" >&2; fail "GNU parallel ended with status $status"; }
}

single=$work/single.jsonl
"$ineq" generate -n $((shards * size)) --seed "$seed" --format jsonl -j "$slots" > "$single"

check_corpus() {
  local out=$1 corpus=$2
  "$join_script" "$out" "$shards" "$size" > "$corpus" 2> "$work/logs/join.err" ||
    { cat "$work/logs/join.err" >&2; fail "the shards in $out do not join into a whole corpus"; }
  cmp -s "$corpus" "$single" || fail "the joined corpus $corpus differs from one run ($single)"
}

now() { date +%s.%N; }
rate() { awk -v n="$shards" -v t0="$1" -v t1="$2" 'BEGIN { printf "%.1f", n / (t1 - t0) }'; }

if ((figures)); then
  note "figures: $shards shards of $size puzzles, $slots slots a host; the hosts share this machine's $(nproc) cores"
  for n in 1 2 "$hosts"; do
    j=$((n * slots))
    t0=$(now); "$ineq" generate -n $((shards * size)) --seed "$seed" --format jsonl -j "$j" > /dev/null; t1=$(now)
    one_rate=$(rate "$t0" "$t1")
    rm -rf "$work/local$n" && mkdir -p "$work/local$n"
    t0=$(now)
    seq 0 $((shards - 1)) | HOME="$work/home" TMPDIR="$work/tmp" parallel -j "$j" \
      "$shard_script" --ineq "$ineq" --seed "$seed" --size "$size" "$work/local$n" '{}'
    t1=$(now)
    check_corpus "$work/local$n" "$work/local$n.jsonl"
    local_rate=$(rate "$t0" "$t1")
    t0=$(now); start_run "$n" "$work/out$n" "$work/joblog$n"; finish_run; t1=$(now)
    check_corpus "$work/out$n" "$work/corpus$n.jsonl"
    r=$(rate "$t0" "$t1")
    note "$n hosts over ssh, $j slots: $r shards/s; here without ssh, GNU parallel -j $j: $local_rate, one run of ineq generate -j $j: $one_rate ($(awk -v a="$r" -v b="$local_rate" -v c="$one_rate" 'BEGIN { printf "ratios %.2f and %.2f", a / b, a / c }'))"
  done
fi

out=$work/out joblog=$work/joblog
t0=$(now)
start_run "$hosts" "$out" "$joblog"
victim=$hosts
if ((lose_host)); then
  lose_host "$victim" "$out" "$joblog"
  note "host$victim lost while it made shard $lost_shard ($(done_in_log "$joblog") shards done by then)"
fi
finish_run
t1=$(now)
if ((figures)); then note "$hosts hosts$( ((lose_host)) && echo ', one lost'): $(rate "$t0" "$t1") shards/s"; fi

check_corpus "$out" "$work/corpus.jsonl"
note "all $shards shards whole; the joined corpus is one run's, byte for byte"

# The joblog holds each shard's last try: one a shard, each ended well, none on the lost host that
# started after it was lost.
awk -F'\t' -v shards="$shards" -v victim="host$victim" -v lost_at="${lost_at:-}" '
  NR == 1 { next }
  {
    k = $NF; sub(/.* /, "", k)
    seen[k]++
    if ($7 != 0 || $8 != 0) { printf "shard %s failed on %s (status %s, signal %s)\n", k, $2, $7, $8; exit 1 }
    if (lost_at != "" && $2 == victim && $3 + 0 > lost_at + 0) { printf "shard %s started on %s after it was lost\n", k, victim; exit 1 }
    if (lost_at != "" && $2 == victim) on_victim++
  }
  END {
    for (k = 0; k < shards; k++) if (seen[k] != 1) { printf "shard %d is in the joblog %d times\n", k, seen[k]; exit 1 }
    printf "every shard ended well once%s\n", lost_at == "" ? "" : sprintf(", %d of them on %s before it was lost", on_victim, victim)
  }' "$joblog" > "$work/logs/joblog-check" || fail "joblog $joblog: $(cat "$work/logs/joblog-check")"
note "joblog: $(cat "$work/logs/joblog-check")"

if ((lose_host)); then
  k=$lost_shard
  host=$(awk -F'\t' -v k="$k" 'NR > 1 && $7 == 0 { n = $NF; sub(/.* /, "", n); if (n == k) print $2 }' "$joblog")
  [ -n "$host" ] && [ "$host" != "host$victim" ] || fail "shard $k, cut short on host$victim, was made by '$host'"
  compgen -G "$out/.shard-$(printf %06d "$k").jsonl.part-*" > /dev/null ||
    fail "the part file of shard $k, cut short on host$victim, is gone"
  note "shard $k, cut short on host$victim, was made again by $host; its part file is left and not joined"
  if ssh_ctl -o ConnectTimeout=5 "host$victim" true 2>/dev/null; then fail "host$victim still takes logins"; fi
fi

# Shards run again on the hosts, with an ineq that would fail, change nothing: the same files,
# untouched.
before=$(stat -c '%n %i %Y %s' "$out"/shard-*.jsonl | sha256sum)
again=(0 $((shards / 2)) $((shards - 1)) ${lost_shard:-})
printf '%s\n' "${again[@]}" |
  in_ns "$ctl" env HOME="$work/home" TMPDIR="$work/tmp" \
    parallel --ssh "ssh -F $work/ssh/config" --sshlogin "$(logins $((hosts - 1)))" \
    "$shard_script" --ineq /bin/false --seed "$seed" --size "$size" "$out" '{}' ||
  fail "a shard already whole was not left alone when run again"
[ "$(stat -c '%n %i %Y %s' "$out"/shard-*.jsonl | sha256sum)" = "$before" ] || fail "running whole shards again changed them"
note "shards ${again[*]} run again on the hosts: nothing changed"
note "passed"
