#!/usr/bin/env bash
# scripts/web-deps' own flow, with stand-ins for apt-get, dpkg-source and
# the emscripten tools: a first build ends with status 0 and its prefix, a
# second run finds it, a library that fails to build fails the run, and no
# run leaves its work folder behind.
. "$(dirname "$0")/stubs.sh"
stub apt-get <<'STUB'
case " $* " in
*" --print-uris "*)
  for a in "$@"; do
    case $a in -*|source) ;; *) echo "'http://deb.example/${a}_1.0-1.dsc' ${a}_1.0-1.dsc 1 SHA256:0" ;; esac
  done ;;
*" --download-only "*)
  for a in "$@"; do
    case $a in -*|source) ;; *) : >"${a}_1.0-1.dsc" ;; esac
  done ;;
esac
exit 0
STUB
stub emcc <<<'echo "emcc (fake) 1.0"'
stub emcmake <<<'exec "$@"'
# Unpacks "name_1.0-1.dsc" as an empty tree "name-1.0", with the folder the
# script writes FreeType's module list into.
stub dpkg-source <<'STUB'
for a in "$@"; do
  case $a in *.dsc) mkdir -p "${a%%_*}-1.0/include/freetype/config" ;; esac
done
STUB
# Fails the configure step of the library named in FAIL_BUILD.
stub cmake <<'STUB'
case " $* " in *"/build-$FAIL_BUILD "*) [ -n "$FAIL_BUILD" ] && exit 1 ;; esac
exit 0
STUB

run() {   # cache folder, library to fail ("" none)
  PATH="$work/bin:$PATH" WEB_DEPS_CACHE=$1 FAIL_BUILD=$2 JOBS=1 "$repo/scripts/web-deps" >"$work/out" 2>"$work/err"
}
leftovers() { find "$1" -maxdepth 1 -name '.work-*' | head -1; }

run "$work/cache" "" || fail "a good first build ended with status $?: $(cat "$work/err")"
prefix=$(tail -1 "$work/out")
[ -f "$prefix/.complete" ] || fail "the prefix printed is not a whole build: $prefix"
[ -z "$(leftovers "$work/cache")" ] || fail "the work folder was left behind"
run "$work/cache" "" || fail "the second run failed"
[ "$(cat "$work/out")" = "$prefix" ] || fail "the second run did not find the build: $(cat "$work/out")"

if run "$work/broken" sdl2-ttf; then fail "a library that did not build was taken for success"; fi
grep -q 'sdl2-ttf failed' "$work/err" || fail "the failure was not said: $(cat "$work/err")"
[ -z "$(leftovers "$work/broken")" ] || fail "a failed run left its work folder behind"
echo "web_deps_test: ok"
