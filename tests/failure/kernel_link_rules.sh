#!/usr/bin/env bash
# The kernel's rules for symbolic links hold for nuvrasm's outputs:
#   kernel_link_rules.sh NUVRASM TEMPLATE SOURCE
# An output name that is a link planted on a nosymfollow mount, or in a sticky world-writable
# directory under fs.protected_symlinks, leads nowhere: the run fails where that output is
# created, as a write through the link fails in the shell (nosymfollow: ELOOP, code 75;
# protected symlinks: EACCES, code 70), and the file the link names is left as it was. Needs
# root for the mount, which is made in a private mount namespace; exit 77 means skipped.
set -euo pipefail

assembler=$(realpath "$1")
template=$(realpath "$2")
source=$(realpath "$3")

if [ "${4:-}" != inside ]; then
  [ "$(id -u)" -eq 0 ] || { echo "skipped: a tmpfs mount needs root"; exit 77; }
  unshare --mount true 2>/dev/null || { echo "skipped: no private mount namespace here"; exit 77; }
  exec unshare --mount --propagation private "$0" "$assembler" "$template" "$source" inside
fi

work=$(mktemp -d)
trap 'cd /; umount "$work/mount" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/mount" "$work/outside"
mount -t tmpfs -o nosymfollow tmpfs "$work/mount" ||
  { echo "skipped: this kernel cannot mount a tmpfs with nosymfollow"; exit 77; }

failures=0
fail() {
  echo "$*"
  failures=$((failures + 1))
}

# One run in `dir` (holding the source and the template) whose output `link` points to
# `target`; `earlier` is what the target held before ("" for none). The run must end with the
# block of `code` and status 1, the target must hold what it held, the link must stay, and no
# temporary file may be left in either directory.
check_refused() {
  local what=$1 dir=$2 link=$3 target=$4 earlier=$5 code=$6 status=0
  (cd "$dir" && "$assembler" demo >console 2>errors) || status=$?
  [ "$status" -eq 1 ] || fail "$what: status $status"
  grep -qx "err number =  $code " "$dir/console" || fail "$what: no block of code $code: $(cat "$dir/console")"
  if [ -n "$earlier" ]; then
    [ "$(cat "$target")" = "$earlier" ] || fail "$what: $target was written"
  else
    [ ! -e "$target" ] || fail "$what: $target was created"
  fi
  [ -L "$dir/$link" ] || fail "$what: the link is gone"
  if ls -A "$dir" "$(dirname "$target")" | grep -q '^\.'; then fail "$what: a temporary file is left"; fi
  rm -f "$dir/console" "$dir/errors"
}

prepare() {
  cp "$source" "$1/demo.nvx"
  cp "$template" "$1/nuvrasm.dat"
}

# nosymfollow: the shell itself is refused, so the assembler must be too.
mkdir "$work/mount/existing" "$work/mount/dangling"
echo orig >"$work/outside/v.coe"
ln -s "$work/outside/v.coe" "$work/mount/existing/demo.coe"
if (echo x >"$work/mount/existing/demo.coe") 2>/dev/null; then
  echo "skipped: nosymfollow did not stop the shell"
  exit 77
fi
prepare "$work/mount/existing"
check_refused "nosymfollow, a link to a file" "$work/mount/existing" demo.coe "$work/outside/v.coe" orig 75
prepare "$work/mount/dangling"
ln -s "$work/outside/new.log" "$work/mount/dangling/demo.log"
check_refused "nosymfollow, a dangling link" "$work/mount/dangling" demo.log "$work/outside/new.log" "" 75

# protected_symlinks: a link owned by nobody in a sticky world-writable directory owned by
# root leads no other user anywhere, root included. Tried only where the system has it on.
if [ "$(cat /proc/sys/fs/protected_symlinks 2>/dev/null)" = 1 ]; then
  mkdir -m 1777 "$work/sticky"
  prepare "$work/sticky"
  ln -s "$work/outside/v.coe" "$work/sticky/demo.coe"
  chown -h 65534:65534 "$work/sticky/demo.coe"
  check_refused "protected_symlinks" "$work/sticky" demo.coe "$work/outside/v.coe" orig 70
else
  echo "fs.protected_symlinks is off here: its case is not tried"
fi

[ "$failures" -eq 0 ] && echo "the kernel's rules for links held"
[ "$failures" -eq 0 ]
