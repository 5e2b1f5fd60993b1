#!/usr/bin/env bash
# Import of IMPORT records (import_lines.py) into a catalogue of RECORDS sample records, in
# each store: the import's time, and the catalogue's size before and after. With BASE_BUILD
# (the build folder of another version, say the commit before a change of the indexes) the
# same is done with its programs in the same run, each import after the other, so that the
# two times are taken under the same load and can be set side by side.
# Target: the import with the search indexes of words, remarks and orders takes at most 1.5
# times the import without them.
#
# Usage: bench/service/import.sh [BUILD_DIR]   (default: build)
# Environment: STORES (default "sqlite postgresql"), RECORDS (default 100000), IMPORT
#              (default 100000), ROUNDS (default 2: the imports alternate between the builds),
#              BASE_BUILD (none by default), BENCH_POSTGRES_DIR (default
#              /tmp/qelvo-bench-postgres).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${1:-$repo/build}"
stores="${STORES:-sqlite postgresql}"
records="${RECORDS:-100000}"
import="${IMPORT:-100000}"
rounds="${ROUNDS:-2}"
postgres_dir="${BENCH_POSTGRES_DIR:-/tmp/qelvo-bench-postgres}"
builds=("$build")
[ -n "${BASE_BUILD:-}" ] && builds+=("$BASE_BUILD")

cmake --build "$build" --target qelvo-catalogue-import qelvo-catalogue-generate >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$here/import_lines.py" "$import" >"$work/lines.jsonl"

# size_of STORE DATABASE: bytes the catalogue takes.
size_of() {
    if [ "$1" = sqlite ]; then
        { cat "$2"; cat "$2-wal" 2>/dev/null || true; } | wc -c
    else
        psql -qtA "postgresql:///postgres?host=$postgres_dir&user=qelvo" \
            -c "SELECT pg_database_size('$3')"
    fi
}

[[ " $stores " == *" postgresql "* ]] && bash "$repo/tests/service/postgres_server.sh" resume "$postgres_dir" >&2
for round in $(seq "$rounds"); do
    for store in $stores; do
        for programs in "${builds[@]}"; do
            label="$store, $(basename "$(dirname "$programs")")/$(basename "$programs")"
            if [ "$store" = sqlite ]; then
                database="$work/catalogue.sqlite"
                name=""
                rm -f "$database"*
            else
                name="bench_import"
                database="postgresql:///$name?host=$postgres_dir&user=qelvo"
                psql -q "postgresql:///postgres?host=$postgres_dir&user=qelvo" \
                    -c "DROP DATABASE IF EXISTS $name" -c "CREATE DATABASE $name"
            fi
            "$programs/service/qelvo-catalogue-generate" --database "$database" \
                --records "$records" >/dev/null
            before="$(size_of "$store" "$database" "$name")"
            start=$(date +%s.%N)
            "$programs/service/qelvo-catalogue-import" --database "$database" \
                "$work/lines.jsonl" >/dev/null
            end=$(date +%s.%N)
            after="$(size_of "$store" "$database" "$name")"
            printf 'RESULT %s (round %d): import of %d into %d records %.2f s; size %.1f MB before, %.1f MB after\n' \
                "$label" "$round" "$import" "$records" "$(echo "$end - $start" | bc)" \
                "$(echo "$before / 1000000" | bc -l)" "$(echo "$after / 1000000" | bc -l)"
        done
    done
done
