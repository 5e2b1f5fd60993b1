#!/usr/bin/env bash
# Builds every libFuzzer target with clang in a build folder of its own and runs each for
# FUZZ_SECONDS (default 60) from its seed corpus in fuzz/corpus/<target>/. New inputs go to
# the build folder, never into the repository; a crash leaves its input in
# <build>/fuzz-artifacts/ and fails the run (rerun it with -DQELVO_FUZZ_REPLAY=ON under gdb).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build_dir=${QELVO_FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
werror=OFF
[ -n "${CI:-}" ] && werror=ON

cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQELVO_BUILD_TESTS=OFF \
    -DQELVO_BUILD_FUZZ=ON \
    -DQELVO_WARNINGS_AS_ERRORS="$werror"

targets=()
for seeds in fuzz/corpus/*/; do
    targets+=("$(basename "$seeds")")
done
# Every target has seeds: a target without them would be built but never run.
for source in fuzz/fuzz_*.cpp; do
    name="$(basename "$source" .cpp)"
    [ -d "fuzz/corpus/$name" ] || { echo "no seed corpus for $name in fuzz/corpus/" >&2; exit 1; }
done
cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]}"

mkdir -p "$build_dir/fuzz-artifacts"
for target in "${targets[@]}"; do
    corpus="$build_dir/fuzz-corpus/$target"
    mkdir -p "$corpus"
    echo "fuzzing $target for ${seconds}s"
    "$build_dir/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build_dir/fuzz-artifacts/$target-" \
        "$corpus" "fuzz/corpus/$target" 2>"$build_dir/fuzz-artifacts/$target.log" || {
        tail -n 60 "$build_dir/fuzz-artifacts/$target.log" >&2
        exit 1
    }
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' \
        "$build_dir/fuzz-artifacts/$target.log" | sed "s/^/  /"
done
