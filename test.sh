#!/usr/bin/env bash
# Installs what is missing, builds Lorvex and runs every test headless.
#   ./test.sh             the normal build and all tests
#   ./test.sh --sanitize  AddressSanitizer/UBSan build of all tests, then ThreadSanitizer on the threaded ones
set -euo pipefail
cd "$(dirname "$0")"
# Paths below the checkout are hashed relative to it, so the compiler cache
# also serves a fresh clone in another folder.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
./scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1

if [ "${1:-}" = "--sanitize" ]; then
  exec ./scripts/sanitize.sh
fi

./scripts/build.sh build/release Release
cd build/release
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
