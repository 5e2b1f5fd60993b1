#!/usr/bin/env bash
# Two catalogue services reading from a streaming replica, written to through its primary:
# the deployment docs/deployment.md describes, on one machine.
#
# Usage: streaming_replica.sh SERVICE GENERATE IMPORT PRIMARY_DIR STANDBY_DIR
#
# Starts a primary in PRIMARY_DIR with a sample catalogue, a hot standby made from it in
# STANDBY_DIR (postgres_server.sh replica), and two instances of SERVICE reading from the
# standby. Then checks that
#   - records imported on the primary reach both instances after the import's end (how soon
#     is printed), on the start page, in a title search, in a search of their new category, in an
#     all-fields search of two words (one in the remarks) and in their category by title,
#     and both instances give the same bytes;
#   - with the standby stopped, both answer 503, and once it runs again, both answer 200 with
#     the same records.
# Every server is stopped on the way out, whatever happened. Exit status 77 (skipped) when
# PostgreSQL 15 is not installed.
set -euo pipefail

[ $# -eq 5 ] || { echo "usage: $0 SERVICE GENERATE IMPORT PRIMARY_DIR STANDBY_DIR" >&2; exit 2; }
service_program="$1"
generate_program="$2"
import_program="$3"
primary_dir="$4"
standby_dir="$5"

postgres_bin=/usr/lib/postgresql/15/bin
for tool in pg_ctl pg_basebackup psql; do
    [ -x "$postgres_bin/$tool" ] ||
        { echo "skipped: $postgres_bin/$tool is not installed (scripts/install-deps.sh)" >&2; exit 77; }
done
server_script="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/postgres_server.sh"

work="$(mktemp -d)"
instance_pids=()
cleanup() {
    local pid
    for pid in "${instance_pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${instance_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    bash "$server_script" stop "$standby_dir" || true
    bash "$server_script" stop "$primary_dir" || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*" >&2
    local log
    for log in "$work"/instance-*.log; do
        [ -f "$log" ] && { echo "--- $log (last lines)" >&2; tail -n 20 "$log" >&2; }
    done
    exit 1
}

# Milliseconds of a monotonic-enough clock for bounding waits.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

uri_of() { echo "postgresql:///qelvo?host=$1&user=qelvo"; }
primary_uri="$(uri_of "$primary_dir")"
standby_uri="$(uri_of "$standby_dir")"

bash "$server_script" start "$primary_dir" >/dev/null
"$postgres_bin/psql" -qX "postgresql:///postgres?host=$primary_dir&user=qelvo" \
    -c "CREATE DATABASE qelvo" >/dev/null
"$generate_program" --database "$primary_uri" --records 200 >/dev/null
bash "$server_script" replica "$standby_dir" "$primary_dir" >/dev/null
# The instances must read from a server that takes no writes, or the test proves nothing.
[ "$("$postgres_bin/psql" -AtX "$standby_uri" -c 'SELECT pg_is_in_recovery()')" = t ] ||
    fail "the replica is not a hot standby"

# start_instance N: starts an instance on the standby on a free port and waits up to 10 s for
# its start-up line; sets ports[N]. The time limit of a search, which it also waits for a
# worker under, is not under test here: at its longest, so that no search is refused for a
# machine's load. A standby that is gone is met at once, not by the limit.
ports=()
start_instance() {
    local log="$work/instance-$1.log"
    "$service_program" --database "$standby_uri" --port 0 --query-time-limit 600000 2>"$log" &
    instance_pids+=($!)
    local pid=$! port="" deadline=$(($(now_ms) + 10000))
    while [ -z "$port" ]; do
        port="$(sed -n 's|.*at http://127\.0\.0\.1:\([0-9]*\)/qelvo/.*|\1|p' "$log")"
        kill -0 "$pid" 2>/dev/null || fail "instance $1 ended at start"
        [ "$(now_ms)" -lt "$deadline" ] || fail "instance $1 did not start within 10 s"
        [ -n "$port" ] || sleep 0.05
    done
    ports[$1]="$port"
}
start_instance 0
start_instance 1

# ask N NAME QUERY...: GETs the catalogue from instance N with the query's pieces
# percent-encoded, into $work/NAME-N; prints the status (000 when there was no answer).
ask() {
    local instance="$1" name="$2"
    shift 2
    local pieces=() piece
    for piece in "$@"; do pieces+=(--data-urlencode "$piece"); done
    curl -sG --max-time 5 -o "$work/$name-$instance" -w '%{http_code}' "${pieces[@]}" \
        "http://127.0.0.1:${ports[$instance]}/qelvo/admin_upload.php" || true
}

# The requests every check makes: name, then the query.
requests=(
    "start|page=1"
    "title|page=1|t=1|q=zqxreplica"
    "category|page=1|t=0|q=复制-验证"
    "words|page=1|t=2|q=zqxreplica 主库"
    "ordered|page=1|order=title|scope=复制-验证"
)
names=(start title category words ordered)
# ask_all N: every request of `requests` to instance N; true when all were answered 200.
ask_all() {
    local request ok=0 name
    for request in "${requests[@]}"; do
        IFS='|' read -r -a parts <<<"$request"
        name="${parts[0]}"
        [ "$(ask "$1" "$name" "${parts[@]:1}")" = 200 ] || ok=1
    done
    return $ok
}

# trailer FILE: the answer's "?TtbBa?TOTAL?PAGES".
trailer() { grep -ao '?TtbBa?[0-9]*?[0-9]*$' "$1" || true; }

titles=("ZqxReplica 一号" "ZqxReplica 二号" "ZqxReplica 三号")
# shows_import N: instance N answered every request with the imported records.
shows_import() {
    local title name
    [ "$(trailer "$work/start-$1")" = '?TtbBa?203?11' ] || return 1
    [ "$(trailer "$work/title-$1")" = '?TtbBa?3?1' ] || return 1
    [ "$(trailer "$work/category-$1")" = '?TtbBa?3?1' ] || return 1
    [ "$(trailer "$work/words-$1")" = '?TtbBa?3?1' ] || return 1
    [ "$(trailer "$work/ordered-$1")" = '?TtbBa?3?1' ] || return 1
    for name in "${names[@]}"; do
        for title in "${titles[@]}"; do
            grep -qaF "$title" "$work/$name-$1" || return 1
        done
    done
}

same_answers() {
    local name
    for name in "${names[@]}"; do
        cmp -s "$work/$name-0" "$work/$name-1" || fail "the instances differ on the $name request"
    done
}

# Before the import: both agree, and know nothing of the new records. The title's total of
# 0 is now remembered by both for the catalogue's current version, so only their noticing
# the new version can bring the records.
for instance in 0 1; do
    ask_all "$instance" || fail "instance $instance did not answer 200 before the import"
    [ "$(trailer "$work/title-$instance")" = '?TtbBa?0?0' ] ||
        fail "instance $instance finds the new title before the import"
    [ "$(trailer "$work/words-$instance")" = '?TtbBa?0?0' ] ||
        fail "instance $instance finds the new words before the import"
done
same_answers

# Newer than every sample record, so that they lead the start page.
for i in 0 1 2; do
    printf '{"category": "复制-验证", "title": "%s", "remark": "从主库导入", "updateTime": "2031-01-0%d 08:00:00", "downloadField": "HTTP下载/*/http://dl.example.com/r%d.zip/**/"}\n' \
        "${titles[$i]}" $((i + 1)) "$i"
done >"$work/import.jsonl"
"$import_program" --database "$primary_uri" "$work/import.jsonl" >/dev/null
# The import has committed by the time it ends. Each instance is asked for the title alone
# (one request a round keeps the rounds short) until an answer with the three records has
# arrived. How soon that is depends on the machine's load as much as on the services, so it
# is printed, not judged; the bound only ends the wait for an instance that never shows it.
committed=$(now_ms)
deadline=$((committed + 30000))
pending=(0 1)
while [ ${#pending[@]} -gt 0 ]; do
    left=()
    for instance in "${pending[@]}"; do
        ask "$instance" title page=1 t=1 q=zqxreplica >/dev/null
        answered=$(($(now_ms) - committed))
        if [ "$(trailer "$work/title-$instance")" = '?TtbBa?3?1' ]; then
            echo "instance $instance showed the import ${answered} ms after its commit"
        else
            [ "$(now_ms)" -lt "$deadline" ] ||
                fail "instance $instance did not show the import within 30 s of its commit"
            left+=("$instance")
        fi
    done
    pending=("${left[@]}")
    [ ${#pending[@]} -eq 0 ] || sleep 0.01
done
for instance in 0 1; do
    ask_all "$instance" && shows_import "$instance" ||
        fail "instance $instance does not show the import in every answer"
done
same_answers

# The standby goes away: each instance answers 503, first from a pooled connection that
# broke, then for want of any connection.
bash "$server_script" halt "$standby_dir"
for instance in 0 1; do
    for attempt in 1 2; do
        status="$(ask "$instance" start page=1)"
        [ "$status" = 503 ] ||
            fail "instance $instance answered $status, not 503, without its database (request $attempt)"
    done
done

# And comes back: within 15 s (the instances try again after pauses of up to 2 s), both
# answer 200 with the same records as before.
bash "$server_script" resume "$standby_dir" >/dev/null
started=$(now_ms)
deadline=$((started + 15000))
for instance in 0 1; do
    until ask_all "$instance" && shows_import "$instance"; do
        [ "$(now_ms)" -lt "$deadline" ] ||
            fail "instance $instance did not answer with the records within 15 s of the replica's return"
        sleep 0.1
    done
done
recovered=$(($(now_ms) - started))
same_answers
echo "both instances answered 503 without the replica, and 200 again ${recovered} ms after it was back"
