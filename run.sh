#!/usr/bin/env bash
# Builds tarnokv8 and starts it on the bundled sample data folder.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
bash tools/scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNOK_TESTS=OFF >/dev/null
cmake --build build --target tarnokv8
exec ./build/src/app/tarnokv8 "$@"
