#!/usr/bin/env bash
# Draws bench/room_frame.png (frame cost by food items) and bench/node_tree.png
# (node tree operations by children) from the JSON that scripts/bench writes.
# Usage: bench/plot.sh [RESULTS_DIR]   (default bench/results)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
results=$(cd "${1:-$here/results}" && pwd)
cd "$here"
command -v gnuplot >/dev/null || { echo "plot: gnuplot is not installed (apt-get install gnuplot-nox)" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# "N median-microseconds" rows for one benchmark family, from Google
# Benchmark's JSON (one key per line).
medians() {
  awk -v family="$2" '
    /"name":/ { name = $2; gsub(/[",]/, "", name) }
    /"real_time":/ { t = $2; gsub(/,/, "", t) }
    /"time_unit":/ {
      u = $2; gsub(/[",]/, "", u)
      if (name ~ "^" family "/[0-9]+_median$") {
        n = name; sub("^" family "/", "", n); sub(/_median$/, "", n)
        f = (u == "ns") ? 0.001 : (u == "ms") ? 1000 : (u == "s") ? 1e6 : 1
        printf "%d %.6f\n", n, t * f
      }
    }' "$1" | sort -n
}

medians "$results/room_frame_bench.json" BM_RoomFrame > "$data/room.dat"
for f in BM_LookupByTag BM_AddAndRemove BM_ZOrderedIteration; do
  medians "$results/node_tree_bench.json" "$f" > "$data/$f.dat"
done

gnuplot <<GP
set terminal pngcairo size 800,520 font "sans,11"
set grid
set key top left
set fit quiet
set fit logfile "/dev/null"

set output "room_frame.png"
set title "One room frame in play (median, cat walking)"
set xlabel "food items lying"
set ylabel "time per frame (µs)"
set logscale xy
set xrange [0.8:2000]
f(x) = a + b * x
a = 1; b = 0.05
fit f(x) "$data/room.dat" using (\$1):(\$2) via a, b
plot "$data/room.dat" using (\$1 < 1 ? 1 : \$1):2 with linespoints lw 2 pt 7 title "measured (0 items drawn at 1)", \
     f(x) with lines dt 2 title sprintf("%.2f µs + %.3f µs per item", a, b), \
     20 with lines lc rgb "red" title "budget with up to 10 items: 20 µs"

set output "node_tree.png"
set title "Node tree operations (median)"
set xlabel "children"
set ylabel "time per operation (µs)"
set xrange [5:20000]
plot "$data/BM_LookupByTag.dat" with linespoints lw 2 pt 7 title "lookup by tag", \
     "$data/BM_AddAndRemove.dat" with linespoints lw 2 pt 5 title "add and remove", \
     "$data/BM_ZOrderedIteration.dat" with linespoints lw 2 pt 9 title "z-ordered iteration"
GP
echo "plot: wrote bench/room_frame.png and bench/node_tree.png"
