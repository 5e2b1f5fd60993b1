#!/usr/bin/env bash
# Builds the client and the reference catalogue service, fills a sample catalogue on first use,
# starts the service on 127.0.0.1:8790 in the background and runs the client against it. The
# service stops when the client exits.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build_dir=${QELVO_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j"$(nproc)" --target qelvo qelvo-catalogue-service qelvo-catalogue-generate

database="$build_dir/sample-catalogue.sqlite"
# The generator writes beside the target and renames it into place: no half-written catalogue.
[ -f "$database" ] || "$build_dir/service/qelvo-catalogue-generate" --database "$database" --records 5000

"$build_dir/service/qelvo-catalogue-service" --database "$database" --port 8790 \
    2> "$build_dir/catalogue-service.log" &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null; wait "$service_pid" 2>/dev/null || true' EXIT

for _ in $(seq 1 50); do
    curl -fsS -o /dev/null "http://127.0.0.1:8790/qelvo/admin_upload.php?page=1" && break
    kill -0 "$service_pid" 2>/dev/null || { echo "the catalogue service did not start; see $build_dir/catalogue-service.log" >&2; exit 1; }
    sleep 0.2
done

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: running the client under Xvfb." >&2
    xvfb-run -a -s "-screen 0 1280x800x24" "$build_dir/src/app/qelvo"
else
    "$build_dir/src/app/qelvo"
fi
