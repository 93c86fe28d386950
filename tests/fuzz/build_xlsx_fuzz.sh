#!/bin/sh
# Builds and runs the fuzz target of the workbook reader, .xlsx and .xls (a workbook's first
# sheet and a sheet by name), with clang's libFuzzer and AddressSanitizer. By hand:
#   tests/fuzz/build_xlsx_fuzz.sh [seconds]     (default 1800)
# Needs clang++, libclang-rt-14-dev, libzip-dev, libxml2-dev and libgsf-1-dev from Debian;
# the .xls seeds are small sheets saved by LibreOffice (without it, none), and for Excel 95 by
# Gnumeric's ssconvert (LibreOffice no longer writes that format).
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
$cxx $flags -I"$root/src" $(pkg-config --cflags libzip libxml-2.0 libgsf-1) \
    "$here/xlsx_fuzz.cpp" "$root/src/platform/office/workbook_reader.cpp" \
    "$root/src/platform/office/xlsx_stream.cpp" "$root/src/platform/office/xls_sheet.cpp" \
    "$root/src/platform/office/biff_records.cpp" \
    "$root/src/platform/xml/document.cpp" "$root/src/platform/xml/error_text.cpp" \
    "$root/src/platform/text/number.cpp" "$root/src/platform/text/strings.cpp" \
    "$root/src/platform/text/cp1252.cpp" "$root/src/platform/text/cp850.cpp" \
    $(pkg-config --libs libzip libxml-2.0 libgsf-1) -lpthread -o "$out/fuzz"
# 0 seconds: build only (CI builds every target so, and runs none).
[ "$seconds" -eq 0 ] && exit 0
mkdir -p "$out/xlsx_seeds"
XLSX_FUZZ_SEEDS="$out/xlsx_seeds" "$out/fuzz" -runs=0 "$out/xlsx_seeds" >/dev/null 2>&1
cp "$out"/xlsx_seeds/*.xlsx "$out/corpus/"
# .xls seeds: small sheets saved by LibreOffice (from text it reads as a sheet).
printf '1.5,tekst,3\n,,los\n-2,2024-03-01,"a,b"\n' > "$out/xlsx_seeds/getallen.csv"
printf 'post,omschrijving\n10,graven\n20,"vullen ""zand"""\n' > "$out/xlsx_seeds/posten.csv"
printf 'één,café,€ 12\n=1/0,=2*3,ë\n' > "$out/xlsx_seeds/teksten.csv"
if command -v soffice >/dev/null; then
    soffice -env:UserInstallation="file://$out/profile" --headless --norestore \
        --convert-to xls --outdir "$out/corpus" "$out"/xlsx_seeds/*.csv >/dev/null 2>&1 || true
fi
if command -v ssconvert >/dev/null; then
    for csv in "$out"/xlsx_seeds/*.csv; do
        ssconvert -T Gnumeric_Excel:excel_biff7 "$csv" \
            "$out/corpus/$(basename "$csv" .csv)_95.xls" >/dev/null 2>&1 || true
    done
fi
ls "$out"/corpus/*_95.xls >/dev/null 2>&1 || echo "Gnumeric made no Excel 95 seeds (is it installed?)" >&2
ls "$out"/corpus/*.xls >/dev/null 2>&1 || echo "LibreOffice made no .xls seeds (is it installed?)" >&2
LSAN_OPTIONS=suppressions="$root/tests/lsan.supp:print_suppressions=0" \
    exec "$out/fuzz" "$out/corpus" -dict="$here/zip.dict" \
    -max_len=16384 -max_total_time="$seconds" -rss_limit_mb=2048 \
    -artifact_prefix="$here/xlsx_findings/" -print_final_stats=1
