#!/usr/bin/env bash
# Configures and builds one build tree: build.sh DIR TYPE [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
# Paths below the checkout are hashed relative to it, so the compiler cache
# also serves a fresh clone in another folder.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
dir=$1; type=$2; shift 2
# Configure every time (it takes seconds): it picks up new source files, and a
# Q_OBJECT class added to an existing library gets its moc step.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
