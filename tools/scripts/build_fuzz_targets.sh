#!/usr/bin/env bash
# Builds every fuzz target with clang and runs none (CI calls it after the tests), so that
# a target that no longer builds is seen at once.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
sh tests/fuzz/build_xbase_fuzz.sh 0
sh tests/fuzz/build_rtf_fuzz.sh reader 0
sh tests/fuzz/build_rtf_fuzz.sh edit 0
sh tests/fuzz/build_container_fuzz.sh 0
sh tests/fuzz/build_formula_fuzz.sh 0
sh tests/fuzz/build_rawexchange_fuzz.sh text 0
sh tests/fuzz/build_rawexchange_fuzz.sh xml 0
sh tests/fuzz/build_xlsx_fuzz.sh 0
sh tests/fuzz/build_jet_fuzz.sh 0
