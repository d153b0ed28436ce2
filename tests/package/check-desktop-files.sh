#!/usr/bin/env bash
# The desktop entry and the AppStream file pass the validators the distributions use.
#   check-desktop-files.sh DIST_DIR
set -euo pipefail
dist=$1
for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
desktop-file-validate "$dist/lorvex.desktop"
appstreamcli validate --no-net "$dist/org.lorvex.Lorvex.metainfo.xml"
# What the desktop needs to offer Lorvex for .bib files.
grep -qx 'Exec=lorvex %f' "$dist/lorvex.desktop"
grep -qx 'MimeType=text/x-bibtex;' "$dist/lorvex.desktop"
grep -qx 'GenericName=BibTeX editor' "$dist/lorvex.desktop"
