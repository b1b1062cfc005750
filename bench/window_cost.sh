#!/usr/bin/env bash
# What the game's window costs the machine: CPU share of one core and memory
# of the game's process on three screens (the title after its opening story,
# the diary's page view, the room while the cat walks), S seconds each, under
# Xvfb with Mesa's software GL. Today's build (a git revision, built from an
# archive into a temporary folder) and this tree's build run side by side, on
# the same X server, one screen after the other.
#
# usage: bench/window_cost.sh [--base REV] [--seconds S] [--renderers "default opengl software"]
#                             [--screens "title diary room"]
#
# Needs, beyond scripts/bootstrap: xvfb, xdotool and libgl1-mesa-dri
# (apt-get install xvfb xdotool libgl1-mesa-dri). Not part of the tests.
# Writes the table to stdout and to bench/results/window_cost.md.
set -euo pipefail
cd "$(dirname "$0")/.."

# The last build before the window learnt to rest.
base=f5d2fe6
seconds=30
renderers="default opengl software"
screens="title diary room"
while [ $# -gt 0 ]; do
  case $1 in
    --base) base=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --renderers) renderers=$2; shift 2 ;;
    --screens) screens=$2; shift 2 ;;
    *) echo "usage: $0 [--base REV] [--seconds S] [--renderers LIST] [--screens LIST]" >&2; exit 2 ;;
  esac
done
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "window_cost: $tool missing (apt-get install xvfb xdotool libgl1-mesa-dri)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

jobs=${JOBS:-8}
build_tree() {   # SOURCE BUILD
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DMOFUTAMA_BUILD_TESTS=OFF -DMOFUTAMA_BUILD_BENCH=OFF >/dev/null
  cmake --build "$2" -j"$jobs" --target mofutama >/dev/null
}
echo "window_cost: building $base and this tree (Release)" >&2
mkdir -p "$work/base-src"
git archive "$base" | tar -x -C "$work/base-src"
build_tree "$work/base-src" "$work/base-build"
build_tree . build-window-bench
base_bin=$work/base-build/mofutama
new_bin=$PWD/build-window-bench/mofutama

# A screen the size of a common laptop's; the window fits its height.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Design units (640 x 1136, y up) to a click in the window's letterboxed picture.
click() {   # WINDOW X Y
  eval "$(xdotool getwindowgeometry --shell "$1")"
  awk -v W="$WIDTH" -v H="$HEIGHT" -v X="$X" -v Y="$Y" -v dx="$2" -v dy="$3" 'BEGIN {
    s = W / 640; if (H / 1136 < s) s = H / 1136
    ox = (W - 640 * s) / 2; oy = (H - 1136 * s) / 2
    printf "%d %d\n", X + ox + dx * s, Y + oy + (1136 - dy) * s }' | {
    read -r px py
    xdotool mousemove "$px" "$py" click 1
  }
}

# One measurement: prints "cpu% rss_kb xvfb_cpu%".
measure() {   # BIN RENDERER SCREEN
  local bin=$1 renderer=$2 screen=$3 data
  data=$(mktemp -d "$work/data.XXXX")
  # "default" leaves the choice to the game; a name makes SDL use that renderer.
  local choice=()
  [ "$renderer" != default ] && choice=("SDL_RENDER_DRIVER=$renderer")
  env "${choice[@]}" "$bin" --data-dir "$data" >"$data/log" 2>&1 &
  game_pid=$!
  local win
  win=$(xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -1)
  case $screen in
    title) sleep 32 ;;   # the opening story runs about 30 s
    diary) sleep 2; click "$win" 320 222; sleep 4; click "$win" 410 80; sleep 2 ;;
    room) sleep 2; click "$win" 320 222; sleep 4 ;;
  esac
  local c0 x0 c1 x1
  c0=$(cpu_ticks "$game_pid"); x0=$(cpu_ticks "$xvfb_pid")
  if [ "$screen" = room ]; then
    # Taps on the floor, left and right: the cat keeps walking.
    local t=0 side=150
    while [ $t -lt "$seconds" ]; do
      click "$win" $side 380; side=$((640 - side)); sleep 3; t=$((t + 3))
    done
  else
    sleep "$seconds"
  fi
  c1=$(cpu_ticks "$game_pid"); x1=$(cpu_ticks "$xvfb_pid")
  local rss
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$game_pid/status")
  kill "$game_pid"; wait "$game_pid" 2>/dev/null || true
  game_pid=""
  awk -v a="$c0" -v b="$c1" -v xa="$x0" -v xb="$x1" -v t="$ticks" -v s="$seconds" -v r="$rss" \
    'BEGIN { printf "%.1f %d %.1f\n", (b - a) * 100 / (t * s), r / 1024, (xb - xa) * 100 / (t * s) }'
}

out=bench/results
mkdir -p "$out"
{
  echo "| screen | build | renderer | CPU, % of one core | RSS, MiB | Xvfb CPU, % |"
  echo "|---|---|---|---|---|---|"
  for screen in $screens; do
    for r in $renderers; do
      for which in base new; do
        bin=$base_bin; label="before ($base)"
        [ $which = new ] && bin=$new_bin && label="this tree"
        read -r cpu rss xcpu < <(measure "$bin" "$r" "$screen")
        echo "| $screen | $label | $r | $cpu | $rss | $xcpu |"
      done
    done
  done
} | tee "$out/window_cost.md"
echo "window_cost: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), ${seconds} s a screen" | tee -a "$out/window_cost.md"
