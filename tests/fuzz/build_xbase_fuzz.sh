#!/bin/sh
# Builds and runs the table engine's fuzz target (a table with its memo and compound
# index files, opened and read) with clang's libFuzzer and AddressSanitizer. By hand:
#   tests/fuzz/build_xbase_fuzz.sh [seconds]     (default 1800)
# Needs clang++ and libclang-rt-14-dev from Debian. Findings go to
# tests/fuzz/xbase_findings/; once fixed, keep the input as a unit test.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-1800}
out=${XBASE_FUZZ_OUT:-/tmp/xbase_fuzz}
mkdir -p "$out/corpus" "$here/xbase_findings"
cxx=$(command -v clang++ || command -v clang++-14)
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
sources=$(ls "$root"/src/platform/xbase/*.cpp "$root"/src/platform/text/*.cpp)
# shellcheck disable=SC2086
$cxx $flags -I"$root/src" "$here/xbase_fuzz.cpp" $sources \
    -lpthread -o "$out/fuzz"
# 0 seconds: build only (CI builds every target so, and runs none).
[ "$seconds" -eq 0 ] && exit 0
cp -n "$here"/xbase_corpus/* "$out/corpus/" 2>/dev/null || true
exec "$out/fuzz" "$out/corpus" -max_len=8192 -max_total_time="$seconds" \
    -artifact_prefix="$here/xbase_findings/" -print_final_stats=1
