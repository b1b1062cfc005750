#!/bin/sh
# Installs the build into a temporary DESTDIR, runs the installed binary
# headless on a script (its assets must be the installed ones, found next to
# it), and validates the launcher entry and the AppStream data.
# usage: install_test.sh CMAKE BUILD_DIR SCRIPT APP_ID
set -eu
cmake=$1 build=$2 script=$3 app=$4
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dest=$root/dest

DESTDIR=$dest "$cmake" --install "$build" --prefix /usr >"$root/install.log" || { cat "$root/install.log"; exit 1; }
bin=$dest/usr/bin/mofutama
share=$dest/usr/share
for f in "$bin" "$share/mofutama/assets/manifest.json" "$share/applications/$app.desktop" \
         "$share/metainfo/$app.metainfo.xml"; do
  [ -e "$f" ] || { echo "not installed: ${f#$dest}"; exit 1; }
done
ls "$share"/icons/hicolor/*/apps/mofutama.* >/dev/null 2>&1 || { echo "no icon installed"; exit 1; }
if [ -x "$(command -v rsvg-convert)" ]; then
  for n in 16 32 48 64 128 256; do
    [ -s "$share/icons/hicolor/${n}x${n}/apps/mofutama.png" ] || { echo "no ${n}x${n} icon"; exit 1; }
  done
fi

# The source tree is still where the build was made, so only the log tells
# which folder the installed binary took.
"$bin" --headless --verbose --data-dir "$root/data" --script "$script" --dump "$root/state.json" 2>"$root/run.log" \
  || { cat "$root/run.log"; exit 1; }
grep -qx "assets: $share/mofutama/assets" "$root/run.log" || { echo "installed binary used other assets:"; grep '^assets:' "$root/run.log"; exit 1; }
[ -s "$root/state.json" ] || { echo "no dump written"; exit 1; }

desktop-file-validate "$share/applications/$app.desktop"
appstreamcli validate --no-net "$share/metainfo/$app.metainfo.xml"
echo "install test: ok"
