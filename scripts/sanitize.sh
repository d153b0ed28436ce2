#!/usr/bin/env bash
# Sanitizer runs, called by ./test.sh --sanitize:
#   1. AddressSanitizer + UndefinedBehaviorSanitizer build in build/asan; every test runs,
#      the first finding stops the test with an error.
#   2. ThreadSanitizer build in build/tsan of the test programs that hold thread tests;
#      the tests whose name contains "Thread" run (for example BuildTreeThread.StopsWhenAsked).
# Qt itself is not instrumented; scripts/sanitizers/ holds the few suppressions for it.
set -euo pipefail
cd "$(dirname "$0")/.."

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
supp=$PWD/scripts/sanitizers
jobs=$(nproc)

echo "== AddressSanitizer + UndefinedBehaviorSanitizer: all tests (build/asan)"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp"
# -O1 with line tables only: reports keep file and line, and the two instrumented
# builds compile in about two thirds of the time -O2 -g takes (they dominate a CI
# run with a cold compiler cache).
opt=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
./scripts/build.sh build/asan RelWithDebInfo "${opt[@]}" -DLORVEX_SANITIZE=ON -DLORVEX_BUILD_BENCH=OFF
# The tests labelled "browser" run Qt WebEngine, which is not built with the sanitizers and
# trips AddressSanitizer in its own code (new-delete-type-mismatch inside libQt6WebEngineCore);
# they run in the normal stage only.
(cd build/asan && ctest --output-on-failure --parallel "$jobs" --timeout 900 -LE '^browser$')
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

echo "== ThreadSanitizer: tests named *Thread* (build/tsan)"
mapfile -t suites < <(grep -lE 'TEST(_F|_P)?\([^)]*Thread' tests/*/*.cpp 2>/dev/null | cut -d/ -f2 | sort -u)
if [ ${#suites[@]} -eq 0 ]; then
  echo "no thread tests yet"
  exit 0
fi
cmake -S . -B build/tsan -G Ninja "${opt[@]}" -DLORVEX_TSAN=ON -DLORVEX_BUILD_BENCH=OFF >/dev/null
cmake --build build/tsan --parallel "$jobs" --target "${suites[@]/#/tests_}"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$supp/tsan.supp"
(cd build/tsan && ctest --output-on-failure --parallel "$jobs" --timeout 900 -R Thread)
