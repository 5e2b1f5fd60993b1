#!/usr/bin/env bash
# Starts or stops a throw-away PostgreSQL server for the tests, from Debian's postgresql-15.
#
# Usage: postgres_server.sh start|stop DIR
#
# The cluster lives in DIR (created by start, removed by stop) and listens only on a Unix
# socket in DIR, so it never meets another server on this machine. Its superuser is "qelvo",
# trusted without a password: connect with postgresql:///postgres?host=DIR&user=qelvo.
# When run as root, the server runs as the postgres system user, as PostgreSQL requires.
set -euo pipefail

action="${1:-}"
dir="${2:-}"
[ -n "$dir" ] && { [ "$action" = start ] || [ "$action" = stop ]; } \
    || { echo "usage: $0 start|stop DIR" >&2; exit 2; }

bin=/usr/lib/postgresql/15/bin
[ -x "$bin/pg_ctl" ] || { echo "PostgreSQL 15 is not installed (scripts/install-deps.sh)" >&2; exit 1; }

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

stop() {
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
}

if [ "$action" = stop ]; then
    stop
    exit 0
fi

# A server left by an earlier run that was killed goes first.
stop
mkdir -p "$dir"
chmod 700 "$dir"
[ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
# C.UTF-8 classifies CJK characters as letters, which the trigram index needs to index them.
as_owner "$bin/initdb" -D "$dir/data" -U qelvo --auth=trust --encoding=UTF8 --locale=C.UTF-8 \
    >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
# Durability is of no use to a throw-away cluster; speed is.
as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off \
        -c synchronous_commit=off -c full_page_writes=off -c max_connections=100" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
echo "PostgreSQL is up: postgresql:///postgres?host=$dir&user=qelvo"
