#!/usr/bin/env bash
# Installs what is missing and builds Quillmark into build/ (both programs in build/bin/).
# Uses ccache when it is installed (it is not needed). With --werror a compiler warning fails the
# build (what tools/test.sh and CI use); without it warnings are only shown. With target names
# only those are built (tools/run.sh builds the two programs); without, everything (the tests too).
# Usage: tools/build.sh [--werror] [TARGET ...]
set -euo pipefail
werror=OFF
if [[ "${1:-}" == --werror ]]; then
  werror=ON
  shift
fi
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
      -DQUILLMARK_WERROR="$werror" > /dev/null
targets=()
if [ "$#" -gt 0 ]; then
  targets=(--target "$@")
fi
cmake --build build --parallel "$(nproc)" "${targets[@]}"
