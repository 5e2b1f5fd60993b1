#!/usr/bin/env bash
# Builds everything (client, service, tests, benchmarks) and runs every test.
# Warnings are errors when CI is set.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build_dir=${QELVO_BUILD_DIR:-build}
werror=OFF
[ -n "${CI:-}" ] && werror=ON

cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQELVO_BUILD_TESTS=ON \
    -DQELVO_BUILD_BENCH=ON \
    -DQELVO_WARNINGS_AS_ERRORS="$werror"
cmake --build "$build_dir" -j"$(nproc)"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
