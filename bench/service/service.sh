# Sourced by the load scripts: starts the catalogue service on a free loopback port and stops it.
# Needs $build and $work; sets $service_pid and $port.

service_pid=""
port=""

# start_service DATABASE [OPTION...]: waits up to 30 s for the service's start-up line, from
# which the port is read; on failure prints the service's log and exits. Every load comes from
# one address here, so the cap of connections per client is lifted.
start_service() {
    local database="$1"
    shift
    "$build/service/qelvo-catalogue-service" --database "$database" --port 0 \
        --max-client-connections 1000000 "$@" 2>"$work/service.log" &
    service_pid=$!
    port=""
    for _ in $(seq 300); do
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

# The 5xx answers in the service's log.
count_5xx() {
    grep -cE ' 5[0-9][0-9] [0-9]+( cut of [0-9]+)?$' "$work/service.log" || true
}
