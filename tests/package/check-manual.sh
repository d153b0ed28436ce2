#!/usr/bin/env bash
# The manual Lorvex.pdf is built, is a PDF of several pages, and holds the title of
# every chapter of docs/manual/ (the level-1 headings of its Markdown files).
#   check-manual.sh PDF MANUAL_DIR
set -euo pipefail
pdf=$1 dir=$2
if ! command -v pdftotext >/dev/null; then
  echo "SKIP: pdftotext not installed"
  exit 77
fi
[ -s "$pdf" ] || { echo "missing or empty: $pdf" >&2; exit 1; }
[ "$(head -c 5 "$pdf")" = "%PDF-" ] || { echo "not a PDF: $pdf" >&2; exit 1; }
pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
[ "${pages:-0}" -ge 10 ] || { echo "only ${pages:-0} pages" >&2; exit 1; }
# pdftotext breaks lines as the page does and keeps the font's ligatures: compare with
# all white space squeezed and the ligatures spelled out.
text=$(pdftotext -enc UTF-8 "$pdf" - | sed 's/ﬁ/fi/g; s/ﬂ/fl/g; s/ﬀ/ff/g; s/ﬃ/ffi/g; s/ﬄ/ffl/g' | tr -s '[:space:]' ' ')
missing=0 count=0
for md in "$dir"/[0-9][0-9]-*.md; do
  # Level-1 headings outside fenced code blocks.
  while IFS= read -r title; do
    count=$((count + 1))
    if ! grep -qF -- "$title" <<<"$text"; then
      echo "chapter title not in the PDF: $title" >&2
      missing=1
    fi
  done < <(awk '/^```/ { code = !code; next } !code && /^# / { sub(/^# /, ""); print }' "$md")
done
[ "$count" -ge 10 ] || { echo "only $count chapters found in $dir" >&2; exit 1; }
exit $missing
