#!/usr/bin/env bash
# "cmake --install" into a temporary prefix gives the desktop layout, and the installed
# programs find their shipped files there (not beside themselves):
#   check-install.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1 src=$2 version=$3
prefix=$(mktemp -d "${TMPDIR:-/tmp}/lorvex-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >/dev/null

fail() {
  echo "check-install: $*" >&2
  exit 1
}
expected="bin/lorvex
bin/lorvex-cli
share/applications/lorvex.desktop
share/icons/hicolor/scalable/apps/lorvex.svg
share/lorvex/Language.cfg
share/lorvex/Lorvex.pdf
share/lorvex/journals.csv
share/lorvex/locale/de/LC_MESSAGES/Language.cfg
share/lorvex/locale/de/LC_MESSAGES/lorvex.mo
share/man/man1/lorvex-cli.1
share/man/man1/lorvex.1
share/metainfo/org.lorvex.Lorvex.metainfo.xml"
# Every expected file, and nothing else but further shipped data (templates and
# replacement lists, more translations) in share/lorvex/.
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
for f in $expected; do
  grep -qx -- "$f" <<<"$actual" || fail "not installed: $f"
done
unexpected=$(grep -vxF -- "$expected" <<<"$actual" | grep -v '^share/lorvex/' || true)
[ -z "$unexpected" ] || fail "unexpected files installed: $unexpected"

# The hand-written pages and the AppStream releases name the version being installed.
for page in lorvex.1 lorvex-cli.1; do
  grep -q "^\.TH .* \"Lorvex $version\"" "$prefix/share/man/man1/$page" || fail "$page does not name version $version"
done
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/org.lorvex.Lorvex.metainfo.xml" ||
  fail "the AppStream file has no release $version"

[ "$("$prefix/bin/lorvex-cli" --version)" = "lorvex-cli $version" ] || fail "installed lorvex-cli --version"
[ "$("$prefix/bin/lorvex" --version)" = "lorvex $version" ] || fail "installed lorvex --version"

if ! command -v xvfb-run >/dev/null || ! command -v xwininfo >/dev/null; then
  echo "SKIP: xvfb-run or xwininfo missing: the installed window was not started"
  exit 77
fi
# In German (the title names the open file first): the window title then proves the catalogue was found in share/lorvex/;
# the script also checks that the shipped journal list reached the user's folder.
title=$("$src/scripts/show-window.sh" "$prefix/bin/lorvex" "$src/docs/manual/sample.bib" --lang de)
[ "$title" = "sample.bib - BibTex-Editor - Lorvex Version $version" ] || fail "window title '$title'"
# The program wrote nothing into the install folders.
after=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$after" = "$actual" ] || fail "files changed in the install prefix: $(diff <(echo "$actual") <(echo "$after"))"
echo "check-install: $prefix laid out as expected"
