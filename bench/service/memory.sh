#!/usr/bin/env bash
# Peak memory of qelvo-catalogue-generate and qelvo-catalogue-import (maximum resident set
# size by /usr/bin/time -v), for a large catalogue beside a small one in the same run: a
# writer that streams its records holds as much for either, so the ratio of the two figures
# is about 1, and a writer that holds the catalogue grows with it.
# Target: at most 200 MB each for 1,000,000 records, on both stores.
#
# Usage: bench/service/memory.sh [BUILD_DIR]   (default: build; must be built already)
# Environment: STORES (default "sqlite postgresql"), RECORDS (default 1000000),
#              BASELINE_RECORDS (default 10000).
# Each run writes its catalogues afresh, in a scratch folder and its own PostgreSQL cluster
# (stopped at the end); the import files (build/bench-import-N.jsonl, from import_lines.py)
# are kept. 1,000,000 records take some minutes per store and program.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${1:-$repo/build}"
stores="${STORES:-sqlite postgresql}"
records="${RECORDS:-1000000}"
baseline="${BASELINE_RECORDS:-10000}"
generate="$build/service/qelvo-catalogue-generate"
import="$build/service/qelvo-catalogue-import"

[ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed (scripts/install-deps.sh)" >&2; exit 1; }
for program in "$generate" "$import"; do
    [ -x "$program" ] || { echo "$program is not built" >&2; exit 1; }
done

work="$(mktemp -d)"
postgres_dir="$work/postgres"
trap 'bash "$repo/tests/service/postgres_server.sh" stop "$postgres_dir"; rm -rf "$work"' EXIT
if [ "$(id -u)" -eq 0 ]; then chmod 755 "$work"; fi # the postgres user must reach its folder

# peak_mb COMMAND...: runs COMMAND and prints its maximum resident set size in MB; its own
# output goes to $work/out, and a failure ends the run.
peak_mb() {
    if ! /usr/bin/time -v -o "$work/time" "$@" >"$work/out" 2>&1; then
        cat "$work/out" >&2
        exit 1
    fi
    sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): \([0-9]*\)$/\1/p' "$work/time" |
        awk '{ printf "%.1f", $1 / 1024 }'
}

# database STORE NAME: a --database value for a scratch catalogue; a PostgreSQL one is an
# empty database.
database() {
    if [ "$1" = sqlite ]; then
        rm -f "$work/$2.sqlite"*
        echo "$work/$2.sqlite"
        return
    fi
    PGOPTIONS="-c client_min_messages=warning" psql -qX "postgresql:///postgres?host=$postgres_dir&user=qelvo" \
        -c "DROP DATABASE IF EXISTS $2" -c "CREATE DATABASE $2" >&2
    echo "postgresql:///$2?host=$postgres_dir&user=qelvo"
}

lines_file() {
    local file="$build/bench-import-$1.jsonl"
    [ -f "$file" ] || python3 "$here/import_lines.py" "$1" >"$file"
    echo "$file"
}

report() {
    awk -v what="$1" -v small="$2" -v large="$3" -v n="$records" -v b="$baseline" 'BEGIN {
        printf "%-40s %9.1f MB at %d, %9.1f MB at %d records: x%.2f; %s\n", what, small, b,
            large, n, large / small, large <= 200 ? "within 200 MB" : "OVER 200 MB"
    }'
}

echo "peak resident memory, $baseline records against $records"
for store in $stores; do
    [ "$store" = sqlite ] || bash "$repo/tests/service/postgres_server.sh" start "$postgres_dir" >/dev/null
    small="$(peak_mb "$generate" --replace --database "$(database "$store" generate_small)" --records "$baseline")"
    large="$(peak_mb "$generate" --replace --database "$(database "$store" generate_large)" --records "$records")"
    report "$store: qelvo-catalogue-generate" "$small" "$large"

    small_lines="$(lines_file "$baseline")"
    large_lines="$(lines_file "$records")"
    # Into a catalogue of the baseline's size, so that only the file's size differs.
    target="$(database "$store" import_small)"
    "$generate" --replace --database "$target" --records "$baseline" >/dev/null
    small="$(peak_mb "$import" --database "$target" "$small_lines")"
    target="$(database "$store" import_large)"
    "$generate" --replace --database "$target" --records "$baseline" >/dev/null
    large="$(peak_mb "$import" --database "$target" "$large_lines")"
    report "$store: qelvo-catalogue-import" "$small" "$large"
    [ "$store" = sqlite ] || bash "$repo/tests/service/postgres_server.sh" stop "$postgres_dir"
done
