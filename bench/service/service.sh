# Sourced by the load scripts: writes the benchmark catalogues, starts the catalogue service on
# a free loopback port and stops it. Needs $build, $repo, $work and $postgres_dir; sets
# $service_pid and $port.

service_pid=""
port=""

# start_service DATABASE [OPTION...]: waits up to 120 s for the service's start-up line (the
# check of a million-record SQLite catalogue takes half a minute on a busy machine), from
# which the port is read; on failure prints the service's log and exits. Every load comes from
# one address here, so the cap of connections per client is lifted.
start_service() {
    local database="$1"
    shift
    "$build/service/qelvo-catalogue-service" --database "$database" --port 0 \
        --max-client-connections 1000000 "$@" 2>"$work/service.log" &
    service_pid=$!
    port=""
    for _ in $(seq 1200); do
        port="$(sed -n 's|.*at http://127\.0\.0\.1:\([0-9]*\)/qelvo/.*|\1|p' "$work/service.log")"
        [ -n "$port" ] && return 0
        kill -0 "$service_pid" 2>/dev/null || { cat "$work/service.log" >&2; exit 1; }
        sleep 0.1
    done
    echo "the service did not start" >&2
    cat "$work/service.log" >&2
    exit 1
}

stop_service() {
    if [ -n "$service_pid" ]; then
        kill -TERM "$service_pid" 2>/dev/null || true
        wait "$service_pid" 2>/dev/null || true
        service_pid=""
    fi
}

# The service's run time so far, all threads, in nanoseconds.
service_ns() {
    local total=0 ns
    for task in /proc/"$service_pid"/task/*/schedstat; do
        read -r ns _ <"$task"
        total=$((total + ns))
    done
    echo "$total"
}

# The 5xx answers in the service's log.
count_5xx() {
    grep -cE ' 5[0-9][0-9] [0-9]+( cut of [0-9]+)?$' "$work/service.log" || true
}

# database_for STORE RECORDS: prints the --database value for a store ("sqlite" or
# "postgresql") and size, writing the catalogue when it is missing. PostgreSQL runs in the
# benchmark's own cluster in $postgres_dir, kept running between runs.
database_for() {
    local store="$1" records="$2"
    local generate="$build/service/qelvo-catalogue-generate"
    if [ "$store" = sqlite ]; then
        local file="$build/bench-catalogue-$records.sqlite"
        if [ ! -f "$file" ]; then
            echo "writing $records records to $file" >&2
            "$generate" --database "$file" --records "$records" >&2
        fi
        echo "$file"
        return
    fi
    bash "$repo/tests/service/postgres_server.sh" resume "$postgres_dir" >&2
    local admin="postgresql:///postgres?host=$postgres_dir&user=qelvo"
    local uri="postgresql:///bench_$records?host=$postgres_dir&user=qelvo"
    local marker="$build/bench-postgres-$records.written"
    if [ ! -f "$marker" ]; then
        psql -q "$admin" -c "DROP DATABASE IF EXISTS bench_$records" -c "CREATE DATABASE bench_$records" >&2
        echo "writing $records records to PostgreSQL database bench_$records" >&2
        "$generate" --database "$uri" --records "$records" >&2
        touch "$marker"
    fi
    echo "$uri"
}
