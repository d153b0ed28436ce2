#!/usr/bin/env bash
# Builds the Debian package and tries it the way a user gets it: unpacked into a
# scratch root (dpkg -x, no root rights needed), the installed files are checked, the
# installed lorvex-cli runs, the desktop entry and AppStream file are validated, and the
# installed lorvex starts under Xvfb and shows its window, in German to prove it finds
# its translations in share/lorvex/.
#   scripts/check-package.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/release}
version=$(sed -n 's/^project(Lorvex VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

deb=$(scripts/package.sh "$dir" | tail -n 1)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Depends Recommends

scratch=$(mktemp -d "${TMPDIR:-/tmp}/lorvex-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg-deb -x "$deb" "$root"

fail() {
  echo "check-package: $*" >&2
  exit 1
}
for f in usr/bin/lorvex usr/bin/lorvex-cli \
  usr/share/lorvex/journals.csv usr/share/lorvex/Language.cfg usr/share/lorvex/Lorvex.pdf \
  usr/share/lorvex/locale/de/LC_MESSAGES/lorvex.mo \
  usr/share/applications/lorvex.desktop usr/share/icons/hicolor/scalable/apps/lorvex.svg \
  usr/share/metainfo/org.lorvex.Lorvex.metainfo.xml \
  usr/share/man/man1/lorvex.1 usr/share/man/man1/lorvex-cli.1; do
  [ -s "$root/$f" ] || fail "missing or empty in the package: /$f"
done
# Nothing of the build or the tests may slip into the package.
extra=$(cd "$root" && find . -type f | grep -E 'tests_|bench_|mkmanual|\.a$' || true)
[ -z "$extra" ] || fail "unexpected files in the package: $extra"

[ "$("$root/usr/bin/lorvex-cli" --version)" = "lorvex-cli $version" ] || fail "lorvex-cli --version"
[ "$("$root/usr/bin/lorvex" --version)" = "lorvex $version" ] || fail "lorvex --version"
out=$("$root/usr/bin/lorvex-cli" check tests/fixtures/cli/dupkeys.bib)
echo "$out"
echo "$out" | grep -q '^4 entries, 2 string macros, 1 comments, 2 load errors$' || fail "lorvex-cli check"

desktop-file-validate "$root/usr/share/applications/lorvex.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.lorvex.Lorvex.metainfo.xml"

title=$(timeout 90 scripts/show-window.sh "$root/usr/bin/lorvex" docs/manual/sample.bib --lang de)
echo "window: $title"
[ "$title" = "sample.bib - BibTex-Editor - Lorvex Version $version" ] || fail "window title '$title' is not the German one"
echo "check-package: all good"
