#!/usr/bin/env bash
# What the check of an SQLite catalogue at start costs: the service's start (from exec to its
# start-up line) over a catalogue of RECORDS sample records, with the file in the page cache
# (cold, the check reads the file from disk once more), beside `--check` alone, which is the
# check with the opening, and, with BASE_BUILD (the build folder of a version without the
# check), the same start with its service, each round alternating between the builds so that
# both are timed under the same load. Target: a start at most 1 s longer per 100,000 records.
#
# Usage: bench/service/startup.sh [BUILD_DIR]   (default: build)
# Environment: RECORDS (default 100000), ROUNDS (default 3), BASE_BUILD (none by default).
# The catalogue is written once and kept, as by run.sh.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${1:-$repo/build}"
records="${RECORDS:-100000}"
rounds="${ROUNDS:-3}"
postgres_dir=/tmp/qelvo-bench-postgres

cmake --build "$build" --target qelvo-catalogue-service qelvo-catalogue-generate >/dev/null
work="$(mktemp -d)"
. "$here/service.sh"
trap 'stop_service; rm -rf "$work"' EXIT
database="$(database_for sqlite "$records")"
cat "$database" >/dev/null

# started BUILD: seconds from exec to the start-up line of that build's service.
started() {
    local begin
    begin="$(date +%s.%N)"
    build="$1" start_service "$database"
    awk -v t="$begin" -v now="$(date +%s.%N)" 'BEGIN { printf "%.3f", now - t }'
    stop_service
}

echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); $records records, $(($(stat -c %s "$database") / 1048576)) MiB"
for round in $(seq "$rounds"); do
    begin="$(date +%s.%N)"
    "$build/service/qelvo-catalogue-service" --database "$database" --check >/dev/null 2>&1
    check="$(awk -v t="$begin" -v now="$(date +%s.%N)" 'BEGIN { printf "%.3f", now - t }')"
    line="round $round: --check $check s, start $(started "$build") s"
    if [ -n "${BASE_BUILD:-}" ]; then
        line+=", start without the check (BASE_BUILD) $(started "$BASE_BUILD") s"
    fi
    echo "$line"
done
