#!/usr/bin/env bash
# Installs what is missing, builds Lorvex (Release, incremental) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh build/release Release >&2
exec build/release/bin/lorvex "$@"
