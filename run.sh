#!/usr/bin/env bash
# Builds tarnokv8 and starts it on the bundled sample data folder. The program starts in
# the caller's folder, so that a relative path on the command line keeps its meaning.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
(
    cd "$here"
    bash tools/scripts/install-deps.sh
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNOK_TESTS=OFF >/dev/null
    cmake --build build --target tarnokv8
)
exec "$here/build/src/app/tarnokv8" "$@"
