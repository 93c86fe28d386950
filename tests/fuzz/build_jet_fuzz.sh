#!/bin/sh
# Builds and runs the fuzz target of the Access (Jet 4) reader over the pages of a file
# the Jet 4 maker writes, with clang's libFuzzer and AddressSanitizer. By hand:
#   tests/fuzz/build_jet_fuzz.sh [seconds]     (default 1800)
# Needs clang++, libclang-rt-14-dev and mdbtools-dev from Debian. libmdb itself is not
# instrumented: a fault inside it shows as a crash, not as a sanitizer's report. Findings go
# to tests/fuzz/jet_findings/; once fixed, keep the input as a unit test.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-1800}
out=${JET_FUZZ_OUT:-/tmp/jet_fuzz}
mkdir -p "$out/corpus" "$here/jet_findings"
cxx=$(command -v clang++ || command -v clang++-14)
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
# shellcheck disable=SC2046
$cxx $flags -I"$root/src" $(pkg-config --cflags libmdb) \
    "$here/jet_fuzz.cpp" "$root/src/platform/access/mdb_database.cpp" \
    "$root/src/platform/access/database.cpp" "$root/src/platform/text/strings.cpp" \
    "$root/src/platform/access/jet4_writer.cpp" "$root/src/platform/access/jet4_header.cpp" \
    "$root/src/platform/access/jet4_index.cpp" "$root/src/platform/access/jet4_values.cpp" \
    $(pkg-config --libs libmdb) -o "$out/fuzz"
# 0 seconds: build only (CI builds every target so, and runs none).
[ "$seconds" -eq 0 ] && exit 0
JET_FUZZ_SEEDS="$out/corpus" exec "$out/fuzz" "$out/corpus" -max_len=65536 \
    -max_total_time="$seconds" -rss_limit_mb=2048 -artifact_prefix="$here/jet_findings/" \
    -print_final_stats=1
