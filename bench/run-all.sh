#!/usr/bin/env bash
# Builds the benchmarks (and the programs they run) into a build folder and runs them one after
# the other. Each prints its figure measured side by side in the same run, with the goal.
#
#   bench/run-all.sh [BUILD_DIR]        # default: build/
#
# Every benchmark also runs alone: BUILD_DIR/bin/bench_<name> --help. Their figures are ratios
# or shares; on a busy machine repeat them (--runs N) rather than trust one run.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" == -* ]]; then
  sed -n '2,8s/^# \{0,1\}//p' "$0"
  exit 0
fi
BUILD="${1:-build}"
BENCHES=(bench_upload bench_job_latency bench_idle_cpu bench_cold_start bench_store_update
         bench_build_cost)

cmake -S . -B "$BUILD" -G Ninja -DVARNETH_BENCH=ON >/dev/null
cmake --build "$BUILD" --target "${BENCHES[@]}" bench_bare_window varneth varneth-cli

for bench in "${BENCHES[@]}"; do
  echo
  echo "=== $bench"
  "$BUILD/bin/$bench"
done
