#!/usr/bin/env bash
# Load run of the catalogue service on loopback: a 100,000-record sample catalogue, wrk for
# start-page requests and title searches (plus category searches and a 404 baseline).
# Targets on 2 cores: start page >= 2000 req/s, title search >= 500 req/s, no errors.
#
# Usage: bench/service/run.sh [BUILD_DIR]   (default: build; must be configured already)
# Environment: DURATION (default 10s), CONNECTIONS (default 8), WRK_THREADS (default 1),
#              RECORDS (default 100000).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${1:-$repo/build}"
duration="${DURATION:-10s}"
connections="${CONNECTIONS:-8}"
wrk_threads="${WRK_THREADS:-1}"
records="${RECORDS:-100000}"

command -v wrk >/dev/null || { echo "wrk is not installed (scripts/install-deps.sh)" >&2; exit 1; }
cmake --build "$build" --target qelvo-catalogue-service qelvo-catalogue-generate >/dev/null

database="$build/bench-catalogue-$records.sqlite"
if [ ! -f "$database" ] || [ "$build/service/qelvo-catalogue-generate" -nt "$database" ]; then
    echo "writing $records records to $database"
    "$build/service/qelvo-catalogue-generate" --database "$database" --records "$records"
fi

work="$(mktemp -d)"
service_pid=""
cleanup() {
    if [ -n "$service_pid" ]; then
        kill -TERM "$service_pid" 2>/dev/null || true
        wait "$service_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

"$build/service/qelvo-catalogue-service" --database "$database" --port 0 2>"$work/service.log" &
service_pid=$!
port=""
for _ in $(seq 100); do
    port="$(sed -n 's|.*at http://127\.0\.0\.1:\([0-9]*\)/qelvo/.*|\1|p' "$work/service.log")"
    [ -n "$port" ] && break
    kill -0 "$service_pid" 2>/dev/null || { cat "$work/service.log" >&2; exit 1; }
    sleep 0.1
done
[ -n "$port" ] || { echo "the service did not start" >&2; cat "$work/service.log" >&2; exit 1; }
head -n 1 "$work/service.log"
echo "wrk: $wrk_threads thread(s), $connections connections, $duration per run, $(nproc) cores"

export QELVO_BENCH_DIR="$here"
for script in not_found start_page title_search category_search; do
    wrk -t "$wrk_threads" -c "$connections" -d "$duration" -s "$here/$script.lua" \
        "http://127.0.0.1:$port" | sed -n 's/^RESULT //p'
done
echo "service log: $(wc -l <"$work/service.log") lines, 5xx answers: $(grep -c ' 5[0-9][0-9] [0-9]*$' "$work/service.log" || true)"
