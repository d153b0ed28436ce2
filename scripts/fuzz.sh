#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build/fuzz) and runs each one for
# the given number of seconds (default 60), starting from its seed corpus in
# fuzz/corpus/<name>/. Fails on the first crash, hang, sanitizer report or
# broken property; the input that caused it is left in build/fuzz/findings/.
#   scripts/fuzz.sh [seconds] [target...]     e.g. scripts/fuzz.sh 20 bibreader
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [seconds] [target...]" >&2
  exit 2
fi

dir=build/fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLORVEX_FUZZ=ON -DLORVEX_BUILD_TESTS=OFF -DLORVEX_BUILD_BENCH=OFF >/dev/null

# Targets: every fuzz/fuzz_<name>.cpp that the build knows (some need parts that may not exist yet).
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  known=$(ninja -C "$dir" -t targets all)
  for src in fuzz/fuzz_*.cpp; do
    name=$(basename "$src" .cpp)
    name=${name#fuzz_}
    if grep -q "^fuzz_${name}:" <<<"$known"; then
      targets+=("$name")
    fi
  done
fi
cmake --build "$dir" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
for name in "${targets[@]}"; do
  corpus=$dir/corpus/$name          # grows while fuzzing; the seeds in the repo stay small
  findings=$dir/findings/$name
  mkdir -p "$corpus" "$findings"
  log=$dir/fuzz_$name.log
  echo "== fuzz_$name for ${seconds}s"
  if "$dir/bin/fuzz_$name" -max_total_time="$seconds" -seed="${LORVEX_FUZZ_SEED:-0}" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$name" >"$log" 2>&1; then
    grep -E "^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)" "$log" | sed 's/^/   /'
    grep -E "^#[0-9]+ +DONE" "$log" | tail -1 | sed 's/^/   /' || true
  else
    echo "!! fuzz_$name found a problem; input and log:" >&2
    ls "$findings" >&2
    grep -vE "^#[0-9]+ " "$log" | tail -60 >&2
    status=1
  fi
done
exit $status
