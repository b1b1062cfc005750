#!/usr/bin/env bash
# scripts/bootstrap while another package manager holds the package lists'
# lock for a while (a fresh desktop's background updates): it waits and then
# installs, asking apt to wait for dpkg's lock as well; a lock that is never
# let go ends it with apt's message. apt-get, dpkg-query, sudo and sleep are
# stand-ins that record what they were asked.
. "$(dirname "$0")/stubs.sh"
stub apt-get <<'STUB'
echo "$*" >>"$STUB_LOG"
case " $* " in
*" update "*)
  if [ "$(grep -c ' update' "$STUB_LOG")" -le "$LOCK_HELD_FOR" ]; then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    exit 100
  fi ;;
esac
exit 0
STUB
stub dpkg-query <<<'echo "unknown ok not-installed"'
stub sudo <<<'exec "$@"'
stub sleep <<<'exit 0'

run() {   # lock held for N updates, APT_LOCK_WAIT
  : >"$work/log"
  PATH="$work/bin:$PATH" STUB_LOG="$work/log" LOCK_HELD_FOR=$1 APT_LOCK_WAIT=$2 WEB=0 \
    "$repo/scripts/bootstrap" >"$work/out" 2>&1
}

run 2 900 || fail "gave up on a lock that was let go: $(cat "$work/out")"
[ "$(grep -c ' update' "$work/log")" = 3 ] || fail "update was not tried until the lock was free: $(cat "$work/log")"
grep -q 'waiting up to 900 s' "$work/out" || fail "the wait was not said: $(cat "$work/out")"
grep -q '^-o DPkg::Lock::Timeout=900 install ' "$work/log" || fail "install does not wait for dpkg's lock: $(cat "$work/log")"

if run 1000 0; then fail "a lock never let go was taken for success"; fi
grep -q 'Could not get lock' "$work/out" || fail "apt's message was not passed on: $(cat "$work/out")"
! grep -q ' install ' "$work/log" || fail "installed without the package lists"
echo "bootstrap_test: ok"
