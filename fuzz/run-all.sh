#!/usr/bin/env bash
# Runs every fuzz target for the given time each, one after the other, and keeps the corpora.
#   fuzz/run-all.sh [seconds-per-target] [target...]      (default: 60 seconds, every target)
# Needs clang and its fuzzer runtime (apt-get install clang libclang-rt-14-dev); builds the
# targets in build-fuzz/ first. Each target starts from fuzz/corpus/<name>/; afterwards its
# corpus is merged back there, minimised: inputs named seed-* (hand-written) and regression-*
# (inputs that once broke something) always stay, the rest is replaced by the smallest set that
# covers what the run found. A crash leaves its input in build-fuzz/artifacts/ and makes the
# script exit non-zero after the other targets ran. The table at the end gives the executions,
# the speed and the corpus of every target.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
build=build-fuzz
nice=(nice -n 10)

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVARNETH_FUZZ=ON -DVARNETH_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
"${nice[@]}" cmake --build "$build" --target fuzzers

# Target names from fuzz/Targets.cmake (the part before ':' of each entry).
mapfile -t all < <(sed -n 's/^ *\([a-z_]*\):[A-Za-z]*\.cpp)\{0,1\}$/\1/p' fuzz/Targets.cmake)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

# Largest input per target: enough for every structure the target reads, small enough for
# thousands of executions a second.
max_len() {
  case "$1" in
    xml | profile_import | macro_import | catalogue) echo 2048 ;;
    language_file) echo 1024 ;;
    *) echo 512 ;;
  esac
}

mkdir -p "$build/artifacts" "$build/logs"
failed=()
summary=()
for name in "${targets[@]}"; do
  fuzzer="$build/bin/${name}_fuzzer"
  corpus="fuzz/corpus/$name"
  work="$build/corpus/$name"
  log="$build/logs/$name.log"
  mkdir -p "$corpus" "$work"
  options=(-max_len="$(max_len "$name")" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$build/artifacts/$name-")
  [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
  echo "== $name: $seconds s"
  if ! "${nice[@]}" "$fuzzer" "${options[@]}" -max_total_time="$seconds" "$work" "$corpus" \
       >"$log" 2>&1; then
    failed+=("$name")
    tail -n 30 "$log"
  fi
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)

  # Merge: the protected inputs first, then whatever adds coverage to them.
  merged="$build/merged/$name"
  rm -rf "$merged"
  mkdir -p "$merged"
  find "$corpus" -maxdepth 1 -type f \( -name 'seed-*' -o -name 'regression-*' \) \
    -exec cp {} "$merged/" \;
  "${nice[@]}" "$fuzzer" -merge=1 -max_len="$(max_len "$name")" -timeout=10 \
    "$merged" "$corpus" "$work" >>"$log" 2>&1 || failed+=("$name (merge)")
  find "$corpus" -maxdepth 1 -type f ! -name 'seed-*' ! -name 'regression-*' -delete
  find "$merged" -maxdepth 1 -type f ! -name 'seed-*' ! -name 'regression-*' \
    -exec cp {} "$corpus/" \;
  files=$(find "$corpus" -maxdepth 1 -type f | wc -l)
  bytes=$(du -sb "$corpus" | cut -f1)
  summary+=("$(printf '%-16s %12s %10s %8s %10s' "$name" "${executions:-?}" "${speed:-?}" \
    "$files" "$bytes")")
done

printf '\n%-16s %12s %10s %8s %10s\n' target executions exec/s files bytes
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]} (inputs in $build/artifacts/, logs in $build/logs/)"
  exit 1
fi
