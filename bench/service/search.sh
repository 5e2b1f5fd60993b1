#!/usr/bin/env bash
# Load run of what protocol 2 adds, on loopback, each figure beside its baseline in the same
# run (wrk, CONNECTIONS connections):
# 1. With --remembered-records 0 (every page read from the database): the start page, then a
#    two-word title search (one word of two CJK characters), an all-fields search and a
#    scoped search, page 1 and the last page. Target: each at least 0.25 times the start
#    page's requests per second; p99 <= 10 ms (SQLite), 20 ms (PostgreSQL).
# 2. Same service: the whole catalogue by title and oldest first, page 1 and the last page.
#    Target: each costs (1 / requests per second) at most twice page 1 newest first.
# 3. As served (pages remembered): the categories answer with the counts of a common word,
#    first answer timed (counted whole); one record imported, then the first answer after it
#    timed (target <= 200 ms: the counts are carried forward, only the new record is
#    counted), then under load beside the start page (target: at least its rate).
# 4. As served, on the smallest size: the 404 floor, the start page and the start page asked
#    with its tag (304). Target: 304 >= 0.9 and start page >= 0.7 times the 404's rate.
# Each run also says the service's own run time per request, which other programs on a busy
# machine change far less than the rates.
#
# Usage: bench/service/search.sh [BUILD_DIR]   (default: build)
# Environment: STORES (default "sqlite postgresql"), RECORDS (default "100000 1000000"),
#              DURATION (default 10s), CONNECTIONS (default 8), WRK_THREADS (default 1),
#              BENCH_POSTGRES_DIR (default /tmp/qelvo-bench-postgres). Catalogues are
#              written once and kept, as by run.sh (delete them after a format change).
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

command -v wrk >/dev/null || { echo "wrk is not installed (scripts/install-deps.sh)" >&2; exit 1; }
cmake --build "$build" --target qelvo-catalogue-service qelvo-catalogue-generate \
    qelvo-catalogue-import >/dev/null

work="$(mktemp -d)"
. "$here/service.sh"
trap 'stop_service; rm -rf "$work"' EXIT
echo "wrk: $wrk_threads thread(s), $connections connections, $duration per run, $(nproc) cores"
export QELVO_BENCH_DIR="$here"

encode() { python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1], safe=""))' "$1"; }
script="/qelvo/admin_upload.php"

# timed COMMAND...: the summary line of a wrk run, with the service's run time (all its
# threads) per request: a figure that the load of other programs on the machine leaves
# nearly as it is, unlike the rate.
timed() {
    local before summary
    before="$(service_ns)"
    summary="$("$@" | sed -n 's/^RESULT //p')"
    echo "$summary" | awk -v ns="$(($(service_ns) - before))" \
        '{ for (i = 1; i < NF; i++) if ($(i + 1) == "requests,") n = $i;
           printf "%s, service %.1f us a request\n", $0, n ? ns / n / 1000 : 0 }'
}

# paths NAME PATH...: a wrk run asking for the paths in turn, its summary line.
paths() {
    local name="$1"
    shift
    QELVO_BENCH_NAME="$name" QELVO_BENCH_PATHS="$*" timed wrk -t "$wrk_threads" \
        -c "$connections" -d "$duration" -s "$here/paths.lua" "http://127.0.0.1:$port"
}

# last_page QUERY: the page count of a query (its first page's trailer). The first page of a
# search counts its matches, which on a large catalogue and a busy machine may run past the
# time limit (503): asked again, up to 5 times, after a pause.
last_page() {
    local body
    for _ in 1 2 3 4 5; do
        if body="$(curl -sf "http://127.0.0.1:$port$script?page=1&$1")"; then
            echo "$body" | sed 's/.*?TtbBa?[0-9]*?//'
            return
        fi
        echo "page 1 of $1 not answered, asked again" >&2
        sleep 1
    done
    return 1
}

# first_and_last NAME QUERY: page 1 and the last page of QUERY, each a run of its own. The
# first answer of the last page reads where the listing's pages start, once per catalogue
# version: it is timed alone, so that the runs show what every later page costs (wrk counts a
# stalled request as the many it kept from being sent, so one such read would decide the p99).
first_and_last() {
    local last
    last="$(last_page "$2")"
    echo "$1, last page ($last), first answer:" \
        "$(curl -s -o /dev/null -w '%{http_code} in %{time_total} s' \
            "http://127.0.0.1:$port$script?page=$last&$2")"
    paths "$1, page 1" "$script?page=1&$2"
    paths "$1, last page ($last)" "$script?page=$last&$2"
}

# warm: a second of start pages, not reported, so that the first figure of a run does not
# carry the service's start (its connections, the caches of the database).
warm() {
    wrk -t "$wrk_threads" -c "$connections" -d 1s "http://127.0.0.1:$port$script?page=1" >/dev/null
}

two_words="q=$(encode '长夜 1080P')&t=1"
all_fields="q=$(encode '客户端 角色扮演')&t=2"
scoped="q=$(encode '长夜')&t=1&scope=$(encode '电影')"
facets="/qelvo/categories.json?q=$(encode '版')&t=2"

for store in $stores; do
    for records in $sizes; do
        database="$(database_for "$store" "$records")"
        echo "== $store, $records records"

        start_service "$database" --remembered-records 0
        warm
        echo "-- read from the database"
        paths "start page" "$script?page=1"
        first_and_last "two title words" "$two_words"
        first_and_last "all fields" "$all_fields"
        first_and_last "scoped title word" "$scoped"
        first_and_last "by title" "q=&order=title"
        first_and_last "oldest first" "q=&order=oldest"
        stop_service
        echo "service log: 5xx answers: $(count_5xx)"

        start_service "$database"
        warm
        echo "-- as served"
        # Counted whole, which on a million records and a busy machine may run past the time
        # limit (503): asked again, so that there are counts to carry across the import.
        for attempt in 1 2 3 4 5; do
            answer="$(curl -s -o /dev/null -w '%{http_code} in %{time_total} s' \
                "http://127.0.0.1:$port$facets")"
            echo "categories with the counts of 版 in all fields, first answer (counted whole)," \
                "attempt $attempt: $answer"
            [ "${answer%% *}" = 200 ] && break
            sleep 1
        done
        printf '{"category":"电影-动作","title":"基准导入 %s","updateTime":"2024-06-30 00:00:00"}\n' \
            "$(date +%s%N)" >"$work/one.jsonl"
        "$build/service/qelvo-catalogue-import" --database "$database" "$work/one.jsonl" >/dev/null
        sleep 0.5
        echo "categories with the counts of 版 in all fields, first answer after an import:" \
            "$(curl -sf -o /dev/null -w '%{time_total}' "http://127.0.0.1:$port$facets") s"
        paths "categories answer with counts" "$facets"
        paths "start page" "$script?page=1"
        if [ "$records" = "${sizes%% *}" ]; then
            tag="$(curl -sfI "http://127.0.0.1:$port$script?page=1" |
                sed -n 's/^ETag: *\([^[:space:]]*\).*$/\1/Ip')"
            timed wrk -t "$wrk_threads" -c "$connections" -d "$duration" \
                -s "$here/not_found.lua" "http://127.0.0.1:$port"
            QELVO_START_TAG="$tag" timed wrk -t "$wrk_threads" -c "$connections" \
                -d "$duration" -s "$here/not_modified.lua" "http://127.0.0.1:$port"
        fi
        stop_service
        echo "service log: 5xx answers: $(count_5xx)"
    done
done
