#!/usr/bin/env bash
# Fails when a C++ source or header is not laid out as .clang-format says, naming each place.
# Run `clang-format -i` on the files it names to lay them out.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "Every C++ file is laid out as .clang-format says."
