#!/bin/sh
# Builds and runs a fuzz target of the RAW exchange readers with clang's libFuzzer and
# AddressSanitizer. Run by hand, not in CI:
#   tests/fuzz/build_rawexchange_fuzz.sh [text|xml] [seconds]     (default: text 1800)
# Needs clang++ and libclang-rt-14-dev from Debian. The tree is built once with clang
# into $RAWX_FUZZ_OUT/build (default /tmp/rawexchange_fuzz-<checksum of the checkout's path>).
# text: an RSU, NSU or ZSU file opened as a document, or clipboard text pasted;
# xml: an RSX file opened as a document, with our schemas. Findings go to
# tests/fuzz/rawexchange_findings/; once fixed, keep the input as a unit test.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
target=${1:-text}
seconds=${2:-1800}
case $target in
text) name=rawtext_fuzz max=8192 ;;
xml) name=rawxml_fuzz max=16384 ;;
*)
    echo "usage: $0 [text|xml] [seconds]" >&2
    exit 2
    ;;
esac
# One tree per checkout: CMake refuses a build folder made from another source folder.
base=${RAWX_FUZZ_OUT:-/tmp/rawexchange_fuzz-$(printf %s "$root" | cksum | cut -d' ' -f1)}
out=$base/$target
mkdir -p "$out/corpus" "$here/rawexchange_findings"
cxx=$(command -v clang++ || command -v clang++-14)
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
# The tools that make the sample data run during the build: their leaks are not ours to find.
ASAN_OPTIONS=detect_leaks=0 cmake -S "$root" -B "$base/build" -G Ninja \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNOK_TESTS=OFF \
    -DTARNOK_FUZZ=ON -DCMAKE_CXX_FLAGS="$flags" >/dev/null
ASAN_OPTIONS=detect_leaks=0 cmake --build "$base/build" -j 4 --target "$name"
# 0 seconds: build only (CI builds every target so, and runs none).
[ "$seconds" -eq 0 ] && exit 0
cp -n "$here"/rawexchange_corpus/$target/* "$out/corpus/" 2>/dev/null || true
export QT_QPA_PLATFORM=offscreen
# Qt's font caches and fontconfig live to the end of the process, as in the rich-edit target.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
exec "$base/build/tests/fuzz/$name" "$out/corpus" -max_len=$max \
    -max_total_time="$seconds" -artifact_prefix="$here/rawexchange_findings/$target-" \
    -rss_limit_mb=4096 -print_final_stats=1
