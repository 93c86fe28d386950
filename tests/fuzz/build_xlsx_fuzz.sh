#!/bin/sh
# Builds and runs the fuzz target of the .xlsx reader (a workbook's first sheet and a sheet
# by name) with clang's libFuzzer and AddressSanitizer. By hand:
#   tests/fuzz/build_xlsx_fuzz.sh [seconds]     (default 1800)
# Needs clang++, libclang-rt-14-dev, libzip-dev, libxml2-dev and libfreexl-dev from Debian.
# Findings go to tests/fuzz/xlsx_findings/; once fixed, keep the input as a unit test.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-1800}
out=${XLSX_FUZZ_OUT:-/tmp/xlsx_fuzz}
mkdir -p "$out/corpus" "$here/xlsx_findings"
cxx=$(command -v clang++ || command -v clang++-14)
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
# shellcheck disable=SC2046
$cxx $flags -I"$root/src" $(pkg-config --cflags libzip libxml-2.0 freexl) \
    "$here/xlsx_fuzz.cpp" "$root/src/platform/office/workbook_reader.cpp" \
    "$root/src/platform/xml/document.cpp" "$root/src/platform/xml/error_text.cpp" \
    "$root/src/platform/text/number.cpp" "$root/src/platform/text/strings.cpp" \
    "$root/src/platform/text/cp1252.cpp" \
    $(pkg-config --libs libzip libxml-2.0 freexl) -lpthread -o "$out/fuzz"
# 0 seconds: build only (CI builds every target so, and runs none).
[ "$seconds" -eq 0 ] && exit 0
XLSX_FUZZ_SEEDS="$out/corpus" exec "$out/fuzz" "$out/corpus" -dict="$here/zip.dict" \
    -max_len=16384 -max_total_time="$seconds" -rss_limit_mb=2048 \
    -artifact_prefix="$here/xlsx_findings/" -print_final_stats=1
