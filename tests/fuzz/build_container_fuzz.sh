#!/bin/sh
# Builds and runs the fuzz target of the container unpack (a document file unpacked into
# an empty folder) with clang's libFuzzer and AddressSanitizer. By hand:
#   tests/fuzz/build_container_fuzz.sh [seconds]     (default 1800)
# Needs clang++, libclang-rt-14-dev, libzip-dev and zlib from Debian. Findings go to
# tests/fuzz/container_findings/; once fixed, keep the input as a unit test.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-1800}
out=${CONTAINER_FUZZ_OUT:-/tmp/container_fuzz}
mkdir -p "$out/corpus" "$here/container_findings"
cxx=$(command -v clang++ || command -v clang++-14)
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
# shellcheck disable=SC2046
$cxx $flags -I"$root/src" $(pkg-config --cflags libzip) "$here/container_fuzz.cpp" \
    "$root/src/platform/zip/unpack.cpp" $(pkg-config --libs libzip) -lpthread -o "$out/fuzz"
# 0 seconds: build only (CI builds every target so, and runs none).
[ "$seconds" -eq 0 ] && exit 0
cp -n "$here"/container_corpus/* "$out/corpus/" 2>/dev/null || true
exec "$out/fuzz" "$out/corpus" -dict="$here/zip.dict" -max_len=16384 \
    -max_total_time="$seconds" -artifact_prefix="$here/container_findings/" -print_final_stats=1
