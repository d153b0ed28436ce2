#!/usr/bin/env bash
# Takes the screenshots of the manual (docs/manual/images/) from the sample bibliography
# docs/manual/sample.bib, headless under Xvfb with a private HOME. Re-run it when the
# window changes, look at the pictures, and commit them; the next build puts them into
# Lorvex.pdf.
#   scripts/manual-screenshots.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
dir=${1:-build/release}
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)" --target lorvex lorvex_data >&2
mkdir -p docs/manual/images
img=docs/manual/images
scripts/show-window.sh "$dir/bin/lorvex" docs/manual/sample.bib --lang en \
  --shot $img/main-window.png >/dev/null
# Preferences > Global .. through the menu's keys.
scripts/show-window.sh "$dir/bin/lorvex" docs/manual/sample.bib --lang en \
  --keys "alt+p g" --dialog-shot $img/global-settings.png >/dev/null
# Actions > Convert entries to > HTML .. through its shortcut.
scripts/show-window.sh "$dir/bin/lorvex" docs/manual/sample.bib --lang en \
  --keys "ctrl+h" --dialog-shot $img/convert-dialog.png >/dev/null
ls $img/*.png
