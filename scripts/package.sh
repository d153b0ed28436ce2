#!/usr/bin/env bash
# Builds the Debian package of Lorvex with CPack:  scripts/package.sh [BUILD_DIR]
# BUILD_DIR defaults to build/release (configured as a Release build when new). The
# package lands in BUILD_DIR/package/; its path is the last line printed.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
dir=${1:-build/release}
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
# Only what the package holds; the tests need not be built for it.
cmake --build "$dir" --parallel "$(nproc)" --target lorvex lorvex-cli lorvex_data lorvex_manual >&2
out=$(realpath "$dir")/package
rm -f "$out"/lorvex_*.deb
(cd "$dir" && cpack -G DEB -B "$out" >&2)
deb=$(ls "$out"/lorvex_*.deb)
echo "$deb"
