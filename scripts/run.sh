#!/usr/bin/env bash
# Sets up, builds, and runs the stand-in host with the plug-in on every sample scene.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSV_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j"${SV_JOBS:-$(nproc)}"
mkdir -p out
for scene in samples/*.json; do
  name=$(basename "$scene" .json)
  echo "== $scene"
  build/release/scriveline-host --plugin build/release/scriveline.so --scene "$scene" \
    --out "out/$name.json" --svg "out/$name.svg"
done
