#!/usr/bin/env bash
# Load run of the catalogue service on loopback: for each store and catalogue size, wrk for
# start-page requests, the start page asked about with its tag (304, to be at least as many
# per second as the start page), title searches (the sample's words, and ten titles of mixed
# frequency: title_mix.lua), category searches and a 404 baseline.
# Targets with 8 connections: SQLite start page >= 10,000 req/s, title and category search
# >= 2,000 req/s; PostgreSQL start page >= 8,000 req/s, title mix >= 3,000 req/s, category
# search >= 6,000 req/s; at 100,000 and 1,000,000 records alike, the title mix at 1,000,000
# at least 0.8 times its figure at 100,000; no errors, no 5xx answers.
# The start page, title mix and category searches run twice: as served, where a page answered
# once is answered again from memory while the catalogue is unchanged, and then with
# --remembered-records 0 ("read from the database"), every page read from the database, which
# is what a crawl through pages not asked before meets.
#
# Usage: bench/service/run.sh [BUILD_DIR]   (default: build; must be configured already)
# Environment: STORES (default "sqlite postgresql"), RECORDS (default "100000 1000000"),
#              DURATION (default 10s), CONNECTIONS (default 8), WRK_THREADS (default 1),
#              BENCH_POSTGRES_DIR (default /tmp/qelvo-bench-postgres: the benchmark's own
#              PostgreSQL cluster, kept running between runs with its catalogues).
# Catalogues are written once and kept: build/bench-catalogue-N.sqlite, and database
# bench_N in the benchmark's cluster (marked written by build/bench-postgres-N.written).
# Writing 1,000,000 records takes minutes. Delete them to write them again, for example
# after a change of the catalogue format.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${1:-$repo/build}"
stores="${STORES:-sqlite postgresql}"
sizes="${RECORDS:-100000 1000000}"
duration="${DURATION:-10s}"
connections="${CONNECTIONS:-8}"
wrk_threads="${WRK_THREADS:-1}"
postgres_dir="${BENCH_POSTGRES_DIR:-/tmp/qelvo-bench-postgres}"
generate="$build/service/qelvo-catalogue-generate"

command -v wrk >/dev/null || { echo "wrk is not installed (scripts/install-deps.sh)" >&2; exit 1; }
cmake --build "$build" --target qelvo-catalogue-service qelvo-catalogue-generate >/dev/null

work="$(mktemp -d)"
. "$here/service.sh"
trap 'stop_service; rm -rf "$work"' EXIT

echo "wrk: $wrk_threads thread(s), $connections connections, $duration per run, $(nproc) cores"
export QELVO_BENCH_DIR="$here"

# load LABEL SCRIPT...: a wrk run of each script against the running service, its summary
# line after LABEL.
load() {
    local label="$1"
    shift
    for script in "$@"; do
        wrk -t "$wrk_threads" -c "$connections" -d "$duration" -s "$here/$script.lua" \
            "http://127.0.0.1:$port" | sed -n "s/^RESULT /$label/p"
    done
}

for store in $stores; do
    for records in $sizes; do
        database="$(database_for "$store" "$records")"
        start_service "$database"
        QELVO_START_TAG="$(curl -sfI "http://127.0.0.1:$port/qelvo/admin_upload.php?page=1" |
            sed -n 's/^ETag: *\([^[:space:]]*\).*$/\1/Ip')"
        export QELVO_START_TAG
        echo "== $store, $records records (start page tag $QELVO_START_TAG)"
        load "" not_found start_page not_modified title_search title_mix category_search
        stop_service
        echo "service log: $(wc -l <"$work/service.log") lines, 5xx answers: $(count_5xx)"
        start_service "$database" --remembered-records 0
        load "read from the database: " start_page title_mix category_search
        stop_service
        echo "service log: $(wc -l <"$work/service.log") lines, 5xx answers: $(count_5xx)"
    done
done
