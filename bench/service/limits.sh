#!/usr/bin/env bash
# What the service's bounds cost and what they buy, each against a baseline of the same run:
#
#   deep    the last page of large listings (the whole catalogue, the categories "游", one
#           category, frequent titles) against page 1 of the same listing, one connection at a
#           time; also the first deep request, which reads the listing's page starts.
#           Target: at most 2x page 1.
#   crowd   ordinary requests (start page, a category, a title; 4 connections) alone, then
#           while 32 connections ask for deep pages. Target: p99 <= 50 ms.
#   frozen  PostgreSQL only: the benchmark's cluster stopped with SIGSTOP; the answer time of
#           requests with --query-time-limit 1000. Target: 503 within 1.1 s.
#   import  SQLite only: ordinary requests alone, then while qelvo-catalogue-import adds
#           300,000 records to the served catalogue (a copy of the benchmark catalogue).
#           Target: p99 <= 50 ms and no 503. Beside it, the size of the write-ahead log
#           (FILE-wal) sampled every 0.2 s during the import and until 5 s after it, against
#           the catalogue file's own size. Target: at most 4 MiB within 5 s of the import.
#
# Usage: bench/service/limits.sh [BUILD_DIR]   (default: build; must be configured already)
# Environment: STORES (default "sqlite postgresql"), RECORDS (default "100000 1000000"),
#              PARTS (default "deep crowd frozen import"), DURATION (default 5s),
#              BENCH_POSTGRES_DIR (default /tmp/qelvo-bench-postgres). Catalogues are written
#              once and kept, as by run.sh; the import runs on the smallest size only.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${1:-$repo/build}"
stores="${STORES:-sqlite postgresql}"
sizes="${RECORDS:-100000 1000000}"
parts="${PARTS:-deep crowd frozen import}"
duration="${DURATION:-5s}"
postgres_dir="${BENCH_POSTGRES_DIR:-/tmp/qelvo-bench-postgres}"

command -v wrk >/dev/null || { echo "wrk is not installed (scripts/install-deps.sh)" >&2; exit 1; }
cmake --build "$build" --target qelvo-catalogue-service qelvo-catalogue-generate \
    qelvo-catalogue-import >/dev/null

work="$(mktemp -d)"
. "$here/service.sh"
frozen_pids=""
thaw() {
    if [ -n "$frozen_pids" ]; then
        kill -CONT $frozen_pids 2>/dev/null || true
        frozen_pids=""
    fi
}
trap 'thaw; stop_service; rm -rf "$work"' EXIT
export QELVO_BENCH_DIR="$here"

script="/qelvo/admin_upload.php"
has() { case " $parts " in *" $1 "*) return 0 ;; *) return 1 ;; esac; }
encode() { python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1], safe=""))' "$1"; }
# listing TEXT FIELD: the query of a listing, without its page.
listing() { [ -z "$1" ] && echo "q=" || echo "q=$(encode "$1")&t=$2"; }
# pages LISTING: its page count, from the trailer of page 1.
pages() { curl -s "http://127.0.0.1:$port$script?page=1&$1" | sed -n 's/.*?TtbBa?[0-9]*?\([0-9]*\)$/\1/p'; }
# load NAME CONNECTIONS DURATION PATH...: wrk over the paths in turn; prints its RESULT line.
load() {
    local name="$1" connections="$2" time="$3"
    shift 3
    QELVO_BENCH_NAME="$name" QELVO_BENCH_PATHS="$*" \
        wrk -t 1 -c "$connections" -d "$time" --timeout 10s -s "$here/paths.lua" \
        "http://127.0.0.1:$port" | sed -n 's/^RESULT //p'
}
rate() { sed -n 's/.* \([0-9]*\) req\/s.*/\1/p' <<<"$1"; }
p99() { sed -n 's/.* p99 \([0-9.]*\) ms.*/\1/p' <<<"$1"; }

ordinary=("$script?page=1" "$script?page=1&$(listing 电影 0)" "$script?page=1&$(listing 长夜 1)"
          "$script?page=2" "$script?page=1&$(listing 单机-角色扮演 0)" "$script?page=1&$(listing 安卓版 1)")
# Name, text and field of each listing read deep.
deep_listings=("whole catalogue" "" 0 "categories 游" "游" 0 "category 电视剧-古装" "电视剧-古装" 0
               "title 版" "版" 1 "title 安卓版" "安卓版" 1)

echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); wrk, 1 thread; $duration per run"
for store in $stores; do
    for records in $sizes; do
        database="$(database_for "$store" "$records")"
        echo "== $store, $records records"

        if has deep || has crowd; then
            start_service "$database"
            deep_paths=()
            for ((i = 0; i < ${#deep_listings[@]}; i += 3)); do
                name="${deep_listings[i]}" text="${deep_listings[i + 1]}" field="${deep_listings[i + 2]}"
                query="$(listing "$text" "$field")"
                last="$(pages "$query")"
                deep_paths+=("$script?page=$last&$query" "$script?page=$((last / 2 + 1))&$query"
                             "$script?page=3&$query")
                has deep || continue
                first="$(curl -s -o /dev/null -w '%{time_total}' "http://127.0.0.1:$port$script?page=$last&$query")"
                one="$(load "page-1" 1 "$duration" "$script?page=1&$query")"
                deep="$(load "page-$last" 1 "$duration" "$script?page=$last&$query")"
                awk -v name="$name" -v last="$last" -v first="$first" -v a="$(rate "$one")" \
                    -v b="$(rate "$deep")" -v pa="$(p99 "$one")" -v pb="$(p99 "$deep")" \
                    'BEGIN { printf "%-26s page 1 %6.0f req/s (p99 %s ms), page %d %6.0f req/s (p99 %s ms): last page costs %.2fx page 1; first deep request %.0f ms\n", name, a, pa, last, b, pb, a / b, first * 1000 }'
            done
            if has crowd; then
                # Connections and plans of a fresh service warm up first.
                load warm-up 4 1s "${ordinary[@]}" >/dev/null
                alone="$(load ordinary 4 "$duration" "${ordinary[@]}")"
                seconds="${duration%s}"
                load deep-crowd 32 "$((seconds + 4))s" "${deep_paths[@]}" >"$work/crowd" &
                crowd_pid=$!
                sleep 2
                crowded="$(load ordinary-with-deep 4 "$duration" "${ordinary[@]}")"
                wait "$crowd_pid" || true
                echo "ordinary alone:              $alone"
                echo "ordinary with 32 deep conns: $crowded"
                echo "the 32 deep connections:     $(cat "$work/crowd")"
            fi
            stop_service
            echo "service log: 5xx answers: $(count_5xx)"
        fi

        if has frozen && [ "$store" = postgresql ]; then
            start_service "$database" --query-time-limit 1000
            curl -s -o /dev/null "http://127.0.0.1:$port$script?page=1"
            postmaster="$(head -n 1 "$postgres_dir/data/postmaster.pid")"
            frozen_pids="$postmaster $(ps -o pid= --ppid "$postmaster" | tr '\n' ' ')"
            kill -STOP $frozen_pids
            times=""
            for i in $(seq 10); do
                times+="$(curl -s -o /dev/null -w '%{http_code}:%{time_total} ' \
                    "http://127.0.0.1:$port$script?page=$i")"
            done
            thaw
            back="$(date +%s.%N)"
            until [ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$port$script?page=1")" = 200 ]; do
                sleep 0.05
            done
            echo "frozen PostgreSQL, --query-time-limit 1000, status:seconds of 10 requests: $times"
            awk -v t="$back" -v now="$(date +%s.%N)" 'BEGIN { printf "served again %.2f s after the server went on\n", now - t }'
            stop_service
            grep -E 'unreachable since|reachable again|past the time limit' "$work/service.log" || true
        fi

        if has import && [ "$store" = sqlite ] && [ "$records" = "${sizes%% *}" ]; then
            lines="$build/bench-import-300000.jsonl"
            [ -f "$lines" ] || python3 "$here/import_lines.py" 300000 >"$lines"
            cp "$database" "$work/import.sqlite"
            start_service "$work/import.sqlite"
            load warm-up 4 1s "${ordinary[@]}" >/dev/null
            alone="$(load ordinary 4 "$duration" "${ordinary[@]}")"
            start="$(date +%s.%N)"
            # Seconds since the start and the log's size, five times a second.
            while :; do
                echo "$(date +%s.%N) $(stat -c %s "$work/import.sqlite-wal" 2>/dev/null || echo 0)"
                sleep 0.2
            done >"$work/log-sizes" &
            sampler_pid=$!
            "$build/service/qelvo-catalogue-import" --database "$work/import.sqlite" "$lines" \
                >"$work/import.out" 2>&1 &
            import_pid=$!
            during=()
            while kill -0 "$import_pid" 2>/dev/null; do
                during+=("$(load ordinary-during-import 4 "$duration" "${ordinary[@]}")")
            done
            wait "$import_pid"
            end="$(date +%s.%N)"
            # The load goes on while the log is watched for 5 s more.
            after="$(load ordinary-after-import 4 5s "${ordinary[@]}")"
            kill "$sampler_pid"
            wait "$sampler_pid" 2>/dev/null || true
            awk -v t="$start" -v now="$end" 'BEGIN { printf "import of 300,000 records: %.1f s; ", now - t }'
            cat "$work/import.out"
            awk -v end="$end" -v file="$(stat -c %s "$work/import.sqlite")" '
                { if ($1 <= end) { if ($2 > most) most = $2; at_end = $2 } else last = $2 }
                END { printf "write-ahead log: largest during the import %.1f MiB, at its end %.1f MiB, 5 s after %.1f MiB; the catalogue file %.1f MiB\n",
                             most / 1048576, at_end / 1048576, last / 1048576, file / 1048576 }' \
                "$work/log-sizes"
            echo "ordinary after import:  $after"
            echo "ordinary alone:         $alone"
            for result in "${during[@]}"; do
                echo "ordinary during import: $result"
            done
            total="$(curl -s "http://127.0.0.1:$port$script?page=1" | sed -n 's/.*?TtbBa?\([0-9]*\)?.*/\1/p')"
            echo "records served after the import: $total"
            stop_service
            echo "service log: 5xx answers: $(count_5xx)"
        fi
    done
done
