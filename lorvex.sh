#!/usr/bin/env bash
# Installs what is missing, builds Lorvex (Release, incremental) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
# Paths below the checkout are hashed relative to it, so the compiler cache
# also serves a fresh clone in another folder.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
./scripts/install-deps.sh
./scripts/build.sh build/release Release >&2
exec build/release/bin/lorvex "$@"
