#!/usr/bin/env bash
# Builds Quillmark with every test and benchmark, compiler warnings as errors, and runs every
# test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh --werror
cd build
ctest --output-on-failure --timeout 900 --parallel "$(nproc)"
