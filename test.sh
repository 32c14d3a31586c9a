#!/usr/bin/env bash
# Installs what is missing, builds in build/ and runs every test through CTest,
# then runs the core tests once more under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
jobs=$(nproc)

tools/build.sh build
(cd build && ctest --output-on-failure --parallel "$jobs")

# One clang build serves the sanitizers and the libFuzzer targets, each of
# which runs over its seed corpus only.
CC=clang CXX=clang++ tools/build.sh build-sanitize -DVELMORA_SANITIZE=ON -DVELMORA_FUZZ=ON \
  -DVELMORA_BUILD_UI=OFF -DVELMORA_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"
(cd build-sanitize && ctest --output-on-failure --parallel "$jobs" -L core)
build-sanitize/fuzz/compiler_fuzz -runs=0 -dict=fuzz/compiler.dict fuzz/corpus/compiler
for target in system_file system_run initial_conditions expressions compiled_formula view3d_settings_file varcontrol \
  text_encoding; do
  build-sanitize/fuzz/${target}_fuzz -runs=0 "fuzz/corpus/$target"
done
