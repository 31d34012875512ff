#!/usr/bin/env bash
# Day to day: builds build/dev without the sanitizers (quicker to build and to run), then runs
# ctest there with the arguments given; without any, every test but the slow ones (-LE slow).
#   scripts/dev.sh              # pure and host tests
#   scripts/dev.sh -L pure      # the tests that need no stand-in, in seconds
#   scripts/dev.sh -R Commands/Sweep/An_Make
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=${SV_JOBS:-$(nproc)}  # SV_JOBS limits the build and the test run on a shared machine
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build/dev -DCMAKE_BUILD_TYPE=Debug -DSV_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build/dev -j"$jobs"
[ $# -gt 0 ] || set -- -LE slow
ctest --test-dir build/dev -j"$jobs" --output-on-failure "$@"
