#!/bin/sh
# Builds and runs the fuzz target of the quantity-formula evaluator with clang's libFuzzer
# and AddressSanitizer. Run by hand, not in CI:
#   tests/fuzz/build_formula_fuzz.sh [seconds]     (default 1800)
# Needs clang++ and libclang-rt-14-dev from Debian. Findings go to
# tests/fuzz/formula_findings/; once fixed, keep the input as a unit test.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-1800}
out=${FORMULA_FUZZ_OUT:-/tmp/formula_fuzz}
mkdir -p "$out/corpus" "$here/formula_findings"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
# shellcheck disable=SC2086
clang++ $flags -I"$root/src" "$here/formula_fuzz.cpp" "$root/src/calc/formula.cpp" \
    "$root/src/platform/text/number.cpp" "$root/src/platform/text/strings.cpp" \
    "$root/src/platform/text/cp1252.cpp" -o "$out/fuzz"
# 0 seconds: build only (CI builds every target so, and runs none).
[ "$seconds" -eq 0 ] && exit 0
for seed in "2+3*4" "<HR>*0,5|1" "[Pbreedte]*{ABC}" "pi*2" "5--3.000" "((1))/.5"; do
    printf '%s' "$seed" > "$out/corpus/$(printf '%s' "$seed" | md5sum | cut -c1-8)"
done
exec "$out/fuzz" "$out/corpus" -max_len=512 -max_total_time="$seconds" \
    -artifact_prefix="$here/formula_findings/" -print_final_stats=1
