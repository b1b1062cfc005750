# Sourced by the scripts' tests: a work folder that goes at exit, a bin
# folder in it for stand-ins (the test puts it first on PATH), `stub NAME`
# to write one from the shell lines on standard input, and `fail` to stop
# with the test's name.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[1]}")/../.." && pwd)
test_name=$(basename "${BASH_SOURCE[1]}" .sh)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

stub() {
  { echo '#!/bin/sh'; cat; } >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}
fail() { echo "$test_name: $*" >&2; exit 1; }
