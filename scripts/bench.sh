#!/usr/bin/env bash
# Sets up, builds the benchmarks in release mode and prints how the cost of
# the commands grows with the work. Arguments go to the benchmark binary
# (for example --benchmark_filter=BM_Make).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=${SV_JOBS:-$(nproc)}
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DSV_BUILD_BENCH=ON -DSV_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench -j"$jobs" --target sv_bench
mkdir -p out
build/bench/sv_bench --benchmark_counters_tabular=true --benchmark_out=out/bench.csv --benchmark_out_format=csv "$@"

# Growth per family: cost per glyph at the largest size over the smallest.
awk -F, '
  /^name,/ { for (i = 1; i <= NF; i++) col[$i] = i; next }
  /^"BM_(MakeFace|WriteOnFace)\// {
    split($1, part, "/"); fam = part[1]; gsub(/"/, "", fam)
    key = fam " " (part[2] == 0 ? "DejaVu Sans" : part[2] == 1 ? "C059 Italic" : "FreeSans Oblique") " tips " (part[3] == 0 ? "shown" : "hidden")
    cpu[key, part[4] + 0] = $(col["cpu_time"]); face[key] = fam
    next
  }
  /^"BM_/ {
    split($1, part, "/"); fam = part[1]; gsub(/"/, "", fam); size = part[2] + 0
    ms = $(col["\"ms/glyph\""]); calls = $(col["\"calls/glyph\""]); pl = $(col["\"plugin ms/glyph\""])
    if (ms == "") next
    if (!(fam in lo) || size < lo[fam]) { lo[fam] = size; loms[fam] = ms; localls[fam] = calls; lopl[fam] = pl }
    if (!(fam in hi) || size > hi[fam]) { hi[fam] = size; hims[fam] = ms; hicalls[fam] = calls; hipl[fam] = pl }
  }
  END {
    printf "\n%-42s %12s %12s %8s\n", "command, face, tips (CPU ms per run)", "measured", "unmeasured", "ratio"
    for (k in face) if ((k, 1) in cpu && (k, 0) in cpu && cpu[k, 0] > 0)
      printf "%-42s %12.1f %12.1f %8.2f\n", k, cpu[k, 1], cpu[k, 0], cpu[k, 1] / cpu[k, 0]
    printf "\n%-22s %8s %8s %12s %14s %12s\n", "family", "from", "to", "time ratio", "plug-in ratio", "calls ratio"
    for (f in lo) if (hi[f] > lo[f] && loms[f] > 0)
      printf "%-22s %8d %8d %12.2f %14.2f %12.2f\n", f, lo[f], hi[f], hims[f] / loms[f], (lopl[f] > 0 ? hipl[f] / lopl[f] : 0), (localls[f] > 0 ? hicalls[f] / localls[f] : 0)
    f = "BM_MakeDenseOutline"
    if (f in lo && hi[f] > lo[f] && loms[f] > 0)
      printf "\none outline, %d -> %d vertices: time x%.1f for x%.0f the vertices (target: at most x12) %s\n", lo[f], hi[f], hims[f] / loms[f], hi[f] / lo[f], (hims[f] / loms[f] <= 12 ? "met" : "NOT met")
  }' out/bench.csv
