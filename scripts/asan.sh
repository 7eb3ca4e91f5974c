#!/usr/bin/env bash
# Builds everything under AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs
# every test there. Any report ends the program that made it, so the test fails. Arguments go to
# ctest. Warnings are errors when CI is set, as in the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
WERROR=OFF
if [ "${CI:-}" = "true" ]; then
  WERROR=ON
fi
# -Og with line tables only: about as quick to build as the normal build, and quick to run.
cmake -S . -B build-asan -G Ninja -DVARNETH_WERROR="$WERROR" -DVARNETH_SANITIZE=address \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-Og -g1 -DNDEBUG" >/dev/null
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cmake --build build-asan
cd build-asan
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j2 "$@"
