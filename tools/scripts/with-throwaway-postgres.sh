#!/usr/bin/env bash
# Runs a command against a throw-away PostgreSQL cluster: made with Debian's initdb in a
# temp folder as user postgres (initdb and pg_ctl refuse root), reached only through a
# socket in that folder (no TCP), stopped and removed afterwards whatever the command
# did. The command sees TARNOK_PG_SOCKET, the socket folder. Exits 77 (a skip for CTest)
# when PostgreSQL is not installed or the cluster does not start.
set -u
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "PostgreSQL is not installed: skipped"
    exit 77
fi
as_cluster_owner() {
    if [ "$(id -u)" = 0 ]; then su postgres -s /bin/sh -c "$1"; else sh -c "$1"; fi
}
if [ "$(id -u)" = 0 ] && ! id postgres >/dev/null 2>&1; then
    echo "no user postgres: skipped"
    exit 77
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/tarnok-pg.XXXXXX")
chmod 755 "$dir"
[ "$(id -u)" = 0 ] && chown postgres "$dir"
cleanup() {
    as_cluster_owner "'$bin/pg_ctl' -D '$dir/data' -m immediate stop" >/dev/null 2>&1
    rm -rf "$dir"
}
trap cleanup EXIT
if ! as_cluster_owner "'$bin/initdb' -D '$dir/data' -A trust -U postgres -E UTF8 \
        --locale=C.UTF-8" >"$dir/initdb.log" 2>&1; then
    cat "$dir/initdb.log"
    echo "initdb failed: skipped"
    exit 77
fi
as_cluster_owner "printf \"listen_addresses = ''\nunix_socket_directories = '%s'\n\" '$dir' \
    >> '$dir/data/postgresql.conf'"
if ! as_cluster_owner "'$bin/pg_ctl' -D '$dir/data' -l '$dir/server.log' -w start" \
        >/dev/null 2>&1; then
    cat "$dir/server.log" 2>/dev/null
    echo "the cluster did not start: skipped"
    exit 77
fi
TARNOK_PG_SOCKET="$dir" "$@"
