#!/usr/bin/env bash
# The npm library mdb-reader, a Jet reader that shares no code with libmdb, under
# <build>/npm for the tests that read the program's KPD files with it. Pinned; installed
# once per build folder from the npm registry with Debian's npm.
set -euo pipefail
prefix=${1:?usage: install-mdb-reader.sh <build-dir>}/npm
version=3.2.0
if [ -f "$prefix/node_modules/mdb-reader/package.json" ] &&
    grep -q "\"version\": \"$version\"" "$prefix/node_modules/mdb-reader/package.json"; then
    exit 0
fi
mkdir -p "$prefix"
npm install --prefix "$prefix" --no-audit --no-fund --no-save "mdb-reader@$version" >/dev/null
