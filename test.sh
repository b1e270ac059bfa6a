#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (sanitizers on) and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

"$root/scripts/install-deps.sh"

build="$root/build/test"
# Jobs for the build and for ctest: CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL
# when set (a small or shared machine), else one per processor.
build_jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
test_jobs="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
# The install test's library is made by a build of its own inside this one, which takes
# its jobs from CMAKE_BUILD_PARALLEL_LEVEL, not from -j; it is built first, alone, so
# that it never runs beside the other jobs.
export CMAKE_BUILD_PARALLEL_LEVEL="$build_jobs"
# Line tables are enough for the sanitizers' stack traces and cost half the compile time of
# full debug information; benchmarks are built by their compare scripts (Release), not here.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DONDRIX_SANITIZE=ON \
  -DONDRIX_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build "$build" -j "$build_jobs" --target qelmod_alone
cmake --build "$build" -j "$build_jobs"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build"
ctest --output-on-failure -j "$test_jobs"
