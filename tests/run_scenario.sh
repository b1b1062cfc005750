#!/bin/sh
# Runs one driver script from an empty data directory. A first line
# "#!args ..." in the script adds command-line options (frame size, clock).
exe=$1 script=$2 data=$3
rm -rf "$data" && mkdir -p "$data" || exit 2
args=$(sed -n '1s/^#!args //p' "$script")
# shellcheck disable=SC2086
exec "$exe" --headless --data-dir "$data" --now 1700000000 $args --script "$script"
