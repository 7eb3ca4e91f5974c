#!/usr/bin/env bash
# Kills the command-line program at random moments hundreds of times: during its very first
# start, during profile imports and during macro imports (tests/cli/CliKillTest.cpp), and checks
# every time that the database it leaves is complete and holds the old or the new state.
#   scripts/kill-test.sh [ROUNDS]     (ROUNDS kills per kind, 300 unless given)
# Needs a build (scripts/build.sh); the suite itself runs 10 kills per kind.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-300}"
cmake --build build --target test_cli varneth-cli >/dev/null
VARNETH_KILL_ROUNDS="$rounds" build/bin/test_cli --gtest_filter='CliKillTest.*' --gtest_brief=1
