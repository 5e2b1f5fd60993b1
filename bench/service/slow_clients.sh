#!/usr/bin/env bash
# The catalogue service against slow clients, on loopback with a 100,000-record SQLite
# catalogue: wrk for start-page requests and title searches (plus category searches and a 404
# baseline); then ordinary requests while SLOW connections trickle a request head one line a
# second; then the start page and title searches again with those connections held open, as a
# share of the figures without them.
# Targets on 2 cores: start page >= 15,000 req/s, title search >= 3,000 req/s, no errors; with
# slow connections every ordinary request answered within 1 s, and >= 80% of the throughput.
#
# Usage: bench/service/slow_clients.sh [BUILD_DIR]   (default: build; must be configured already)
# Environment: DURATION (default 10s), CONNECTIONS (default 8), WRK_THREADS (default 1),
#              RECORDS (default 100000), SLOW (default 1000).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${1:-$repo/build}"
duration="${DURATION:-10s}"
connections="${CONNECTIONS:-8}"
wrk_threads="${WRK_THREADS:-1}"
records="${RECORDS:-100000}"
slow="${SLOW:-1000}"
# Each slow connection is a descriptor in this shell's children and in the service.
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true
[ "$(ulimit -n)" = unlimited ] || [ "$(ulimit -n)" -gt $((slow * 2 + 200)) ] ||
    { echo "open-file limit $(ulimit -n) is too low for $slow slow connections" >&2; exit 1; }

command -v wrk >/dev/null || { echo "wrk is not installed (scripts/install-deps.sh)" >&2; exit 1; }
cmake --build "$build" --target qelvo-catalogue-service qelvo-catalogue-generate slow_clients >/dev/null

database="$build/bench-catalogue-$records.sqlite"
if [ ! -f "$database" ] || [ "$build/service/qelvo-catalogue-generate" -nt "$database" ]; then
    echo "writing $records records to $database"
    "$build/service/qelvo-catalogue-generate" --database "$database" --records "$records"
fi

work="$(mktemp -d)"
. "$here/service.sh"
trap 'stop_service; rm -rf "$work"' EXIT

start_service "$database"
head -n 1 "$work/service.log"
echo "wrk: $wrk_threads thread(s), $connections connections, $duration per run, $(nproc) cores"

export QELVO_BENCH_DIR="$here"
run_wrk() {
    wrk -t "$wrk_threads" -c "$connections" -d "$duration" -s "$here/$1.lua" \
        "http://127.0.0.1:$port" | sed -n 's/^RESULT //p'
}
rate() { sed -n "s/^$1 \([0-9]*\) req\/s.*/\1/p" "$work/results"; }

for script in not_found start_page title_search category_search; do
    run_wrk "$script" | tee -a "$work/results"
done

echo "$slow slow connections, 20 ordinary requests one after another:"
"$build/bench/service/slow_clients" "$port" "$slow" 8 20 | sed -n 's/^RESULT //p'

seconds="${duration%s}"
"$build/bench/service/slow_clients" "$port" "$slow" $((2 * seconds + 6)) >"$work/slow.out" &
slow_pid=$!
sleep 3
echo "the same with $slow slow connections held open:"
for script in start_page title_search; do
    run_wrk "$script" | sed 's/^/with-slow-/' | tee -a "$work/results"
done
wait "$slow_pid" || true
sed -n 's/^RESULT //p' "$work/slow.out"
for name in start-page title-search; do
    awk -v name="$name" -v a="$(rate "$name")" -v b="$(rate "with-slow-$name")" \
        'BEGIN { printf "%s with slow connections: %.0f%% of the figure without\n", name, 100 * b / a }'
done
echo "service log: $(wc -l <"$work/service.log") lines, 5xx answers: $(count_5xx)"
