#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test
# (the benchmarks too: every row once at its smallest size).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=${SV_JOBS:-$(nproc)}  # SV_JOBS limits the build on a shared machine
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DSV_SANITIZE=ON -DSV_WERROR=ON -DSV_BUILD_BENCH=ON >/dev/null
cmake --build build/test -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test -j"$jobs" --output-on-failure
