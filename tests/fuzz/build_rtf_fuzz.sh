#!/bin/sh
# Builds and runs a fuzz target of the rich-text layer with clang's libFuzzer and
# AddressSanitizer. Run by hand, not in CI:
#   tests/fuzz/build_rtf_fuzz.sh [reader|edit] [seconds]     (default: reader 1800)
# Needs clang++ and libclang-rt-14-dev from Debian.
# reader: the RTF reader and writer alone; edit: the rich-edit object with layout and
# drawing (links Qt). Findings go to tests/fuzz/rtf_findings/; once fixed, keep the
# input as a unit test (tests/platform/rtf/fixtures/findings/).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
target=${1:-reader}
seconds=${2:-1800}
out=${RTF_FUZZ_OUT:-/tmp/rtf_fuzz}/$target
mkdir -p "$out/corpus" "$here/rtf_findings"
core="$root/src/platform/rtf/document.cpp $root/src/platform/rtf/code_page.cpp
      $root/src/platform/rtf/reader.cpp $root/src/platform/rtf/writer.cpp
      $root/src/platform/text/strings.cpp $root/src/platform/text/cp1252.cpp"
limit=
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
case $target in
reader)
    # shellcheck disable=SC2086
    clang++ $flags -I"$root/src" "$here/rtf_fuzz.cpp" $core -o "$out/fuzz"
    ;;
edit)
    # shellcheck disable=SC2086
    clang++ $flags -fPIC -I"$root/src" $(pkg-config --cflags Qt6Gui) \
        "$here/rtf_edit_fuzz.cpp" $core \
        "$root/src/platform/rtf/layout.cpp" "$root/src/platform/rtf/layout_cache.cpp" \
        "$root/src/platform/rtf/rich_edit.cpp" \
        "$root/src/platform/gdi/fonts.cpp" \
        $(pkg-config --libs Qt6Gui) -o "$out/fuzz"
    # fontconfig keeps its configuration to the end of the process, and Qt's font and
    # glyph caches grow with every new font size until its timers drop them
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
    limit=-rss_limit_mb=4096
    ;;
*)
    echo "usage: $0 [reader|edit] [seconds]" >&2
    exit 2
    ;;
esac
# 0 seconds: build only (CI builds every target so, and runs none).
[ "$seconds" -eq 0 ] && exit 0
cp -n "$here"/rtf_corpus/* "$out/corpus/" 2>/dev/null || true
exec "$out/fuzz" "$out/corpus" -dict="$here/rtf.dict" -max_len=4096 \
    -max_total_time="$seconds" -artifact_prefix="$here/rtf_findings/$target-" \
    -print_final_stats=1 $limit
