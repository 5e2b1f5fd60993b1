#!/usr/bin/env bash
# Builds the tree and its tests with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# in a build folder of its own, and runs every test there. Any report fails the run.
# Warnings are errors when CI is set.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build_dir=${QELVO_SANITIZE_BUILD_DIR:-build-sanitize}
werror=OFF
[ -n "${CI:-}" ] && werror=ON
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

# -O1 keeps the instrumented tests quick enough without hiding the lines of a report.
cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-O1 $sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
    -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" \
    -DQELVO_BUILD_TESTS=ON \
    -DQELVO_WARNINGS_AS_ERRORS="$werror"
cmake --build "$build_dir" -j"$(nproc)"

# The sanitizer options, in this one place:
# - Qt WebEngine runs Chromium inside the test process. Chromium's own allocator hooks and its
#   deliberate never-freed singletons are not ours to fix, so LeakSanitizer's exit-time report
#   is limited by the suppressions in scripts/lsan.supp (fontconfig, Qt and Chromium); and
#   Chromium probes memory by mapping large regions, which ASan must be allowed to fail softly
#   (allocator_may_return_null).
# - Every report, leaks included, ends the test with a failure.
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
