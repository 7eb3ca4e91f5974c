#!/usr/bin/env bash
# Builds everything under ThreadSanitizer in build-tsan/ and runs every test there. Any report
# ends the program that made it, so the test (or the build step) fails. Races inside the system
# libraries the program uses (Qt, X11, libpng and their kin) are suppressed by scripts/tsan.supp;
# our own code has none. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
# halt_on_error: the first report ends the program; second_deadlock_stack: both stacks of a lock
# order inversion. The skin-drawing build step runs under these options too.
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp:halt_on_error=1:second_deadlock_stack=1:report_signal_unsafe=0"
cmake -S . -B build-tsan -G Ninja -DVARNETH_SANITIZE=thread \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-Og -g1 -DNDEBUG" >/dev/null
cmake --build build-tsan
cd build-tsan
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j2 "$@"
