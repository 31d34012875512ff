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
# The one-click write-on sample at a few moments, so the word can be seen drawing itself.
echo "== samples/writeon.json, frames at 0.5, 1, 2, 3 and 4 s"
build/release/scriveline-host --plugin build/release/scriveline.so --scene samples/writeon.json \
  --frame 0.5 out/writeon-0.5s.svg --frame 1 out/writeon-1s.svg --frame 2 out/writeon-2s.svg \
  --frame 3 out/writeon-3s.svg --frame 4 out/writeon-4s.svg >/dev/null
