#!/usr/bin/env bash
# Builds tarnokv8 and its tests with AddressSanitizer and UBSan, and runs every test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
bash tools/scripts/install-deps.sh
jobs=$(nproc)
[ "$jobs" -gt 12 ] && jobs=12
# A new warning fails CI. The benchmarks are built in .ci/run's optimised tree, not here:
# linked with the sanitizers, each whole-program one takes hundreds of megabytes.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNOK_SANITIZE=ON \
    -DTARNOK_BENCH=OFF -DTARNOK_WERROR=ON >/dev/null
cmake --build build-test -j "$jobs"
# The outside Jet reader the KPD tests check the program's files with (a test says so and
# fails in CI when it is missing).
bash tools/scripts/install-mdb-reader.sh build-test || echo "mdb-reader not installed" >&2
export QT_QPA_PLATFORM=offscreen
# A smaller quarantine of freed blocks than ASan's 256 MB: the roads run dozens of programs
# side by side, and a machine out of memory fails them at random.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=32
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-test --output-on-failure -j "$jobs" --timeout 600
