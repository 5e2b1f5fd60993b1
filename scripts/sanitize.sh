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
    -DCMAKE_MODULE_LINKER_FLAGS="$sanitizers" \
    -DQELVO_BUILD_TESTS=ON \
    -DQELVO_WARNINGS_AS_ERRORS="$werror"
cmake --build "$build_dir" -j"$(nproc)"

# The sanitizer options, in this one place. Qt WebEngine runs Chromium inside the processes of
# the web, side-panel and start-up tests, uninstrumented:
# - Chromium deletes some objects through a pointer to a smaller type of their family (ASan
#   reports new-delete-type-mismatch inside libQt6WebEngineCore), so that check is off;
# - Chromium, fontconfig and Mesa's OpenGL driver (on the X display of the accessibility
#   tests) keep allocations until the process ends on purpose, so LeakSanitizer ignores leaks
#   allocated inside those libraries (scripts/lsan.supp).
# Everything else is checked, and any report fails the test.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:new_delete_type_mismatch=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
