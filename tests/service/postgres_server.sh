#!/usr/bin/env bash
# Starts or stops a throw-away PostgreSQL server for the tests, from Debian's postgresql-15.
#
# Usage: postgres_server.sh start|stop|resume DIR
#
# start makes a new cluster in DIR (removing what was there), stop stops it and removes DIR,
# resume starts the cluster kept in DIR (making it first when there is none) and leaves it
# running: the benchmarks keep their large catalogues between runs that way.
# The cluster listens only on a Unix
# socket in DIR, so it never meets another server on this machine. Its superuser is "qelvo",
# trusted without a password: connect with postgresql:///postgres?host=DIR&user=qelvo.
# When run as root, the server runs as the postgres system user, as PostgreSQL requires.
set -euo pipefail

action="${1:-}"
dir="${2:-}"
case "$action" in start | stop | resume) ;; *) action="" ;; esac
[ -n "$dir" ] && [ -n "$action" ] || { echo "usage: $0 start|stop|resume DIR" >&2; exit 2; }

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

if [ "$action" = resume ] && [ -f "$dir/data/PG_VERSION" ]; then
    if as_owner "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
        echo "PostgreSQL is up: postgresql:///postgres?host=$dir&user=qelvo"
        exit 0
    fi
else
    # A server left by an earlier run that was killed goes first.
    stop
    mkdir -p "$dir"
    chmod 700 "$dir"
    if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$dir"; fi
    # C.UTF-8 classifies CJK characters as letters, which the trigram index needs to index
    # them.
    as_owner "$bin/initdb" -D "$dir/data" -U qelvo --auth=trust --encoding=UTF8 \
        --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
fi
# Durability is of no use to a throw-away cluster; speed is.
as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off \
        -c synchronous_commit=off -c full_page_writes=off -c max_connections=100" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
echo "PostgreSQL is up: postgresql:///postgres?host=$dir&user=qelvo"
