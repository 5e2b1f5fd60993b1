#!/usr/bin/env bash
# Starts or stops a throw-away PostgreSQL server for the tests, from Debian's postgresql-15.
#
# Usage: postgres_server.sh start|stop|resume|halt DIR
#        postgres_server.sh replica DIR PRIMARY_DIR
#
# start makes a new cluster in DIR (removing what was there), stop stops it and removes DIR,
# resume starts the cluster kept in DIR (making it first when there is none) and leaves it
# running: the benchmarks keep their large catalogues between runs that way. halt stops the
# server and keeps DIR, so that resume starts it again where it stood. replica makes DIR a
# streaming replica of the server running in PRIMARY_DIR (pg_basebackup -R: a read-only hot
# standby that follows the primary) and starts it.
# The cluster listens only on a Unix
# socket in DIR, so it never meets another server on this machine. Its superuser is "qelvo",
# trusted without a password: connect with postgresql:///postgres?host=DIR&user=qelvo.
# When run as root, the server runs as the postgres system user, as PostgreSQL requires.
set -euo pipefail

action="${1:-}"
dir="${2:-}"
primary="${3:-}"
case "$action" in start | stop | resume | halt) [ -z "$primary" ] || action="" ;;
replica) [ -n "$primary" ] || action="" ;;
*) action="" ;; esac
[ -n "$dir" ] && [ -n "$action" ] || {
    echo "usage: $0 start|stop|resume|halt DIR, or $0 replica DIR PRIMARY_DIR" >&2
    exit 2
}

bin=/usr/lib/postgresql/15/bin
[ -x "$bin/pg_ctl" ] || { echo "PostgreSQL 15 is not installed (scripts/install-deps.sh)" >&2; exit 1; }

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

halt() {
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
}

stop() {
    halt
    rm -rf "$dir"
}

# A new, empty folder for the cluster, owned by the server's user.
make_dir() {
    mkdir -p "$dir"
    chmod 700 "$dir"
    if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$dir"; fi
}

case "$action" in
stop)
    stop
    exit 0
    ;;
halt)
    halt
    exit 0
    ;;
replica)
    stop
    make_dir
    # The replica's settings come from the primary's data folder, and its way back to the
    # primary (primary_conninfo, over the primary's socket) with standby.signal from -R.
    as_owner "$bin/pg_basebackup" -h "$primary" -U qelvo -D "$dir/data" -R \
        --wal-method=stream --checkpoint=fast >"$dir/basebackup.log" 2>&1 ||
        { cat "$dir/basebackup.log" >&2; exit 1; }
    ;;
*)
    if [ "$action" = resume ] && [ -f "$dir/data/PG_VERSION" ]; then
        if as_owner "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
            echo "PostgreSQL is up: postgresql:///postgres?host=$dir&user=qelvo"
            exit 0
        fi
    else
        # A server left by an earlier run that was killed goes first.
        stop
        make_dir
        # C.UTF-8 classifies CJK characters as letters, which the trigram index needs to
        # index them.
        as_owner "$bin/initdb" -D "$dir/data" -U qelvo --auth=trust --encoding=UTF8 \
            --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
        # A replica made from this cluster connects back as the same trusted user.
        echo "local replication qelvo trust" >>"$dir/data/pg_hba.conf"
    fi
    ;;
esac
# Durability is of no use to a throw-away cluster; speed is. Any cluster may serve as the
# primary of a replica (wal_level, max_wal_senders); a replica needs the same values.
as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off \
        -c full_page_writes=off -c max_connections=100 \
        -c wal_level=replica -c max_wal_senders=4" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
echo "PostgreSQL is up: postgresql:///postgres?host=$dir&user=qelvo"
