# The Debian package: "cpack -G DEB" in the build folder (scripts/package.sh does it).
# The shared libraries the programs link are found by dpkg-shlibdeps; what they load
# at run time without linking it (the SVG plugins for the icon, the browser engine's helper
# program) is named here.
set(CPACK_PACKAGE_NAME lorvex)
set(CPACK_PACKAGE_VENDOR "The Lorvex developers")
set(CPACK_PACKAGE_CONTACT "The Lorvex developers <lorvex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for BibTeX bibliographies")
set(CPACK_PACKAGE_DESCRIPTION "Lorvex edits BibTeX bibliographies: a sortable list of the entries, a tree by
type, journal, volume and page, a formatted view with an editor, a journal list
for citation keys, and lorvex-cli to check and reformat files from scripts.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION tex)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, libqt6webenginecore6-bin")
# pdftotext reads the first page of a PDF for new entries.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "poppler-utils")
include(CPack)
