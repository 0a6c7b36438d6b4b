# The Debian package, built with `cpack -G DEB` in the build directory. Its dependencies
# come from the shared libraries the program links (dpkg-shlibdeps), plus what it uses
# without linking: the Song-style font its window asks for, Qt's own translations for its
# dialog and menu texts, and xdg-open for the links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaryn)
set(CPACK_PACKAGE_VENDOR Velloria)
set(CPACK_PACKAGE_CONTACT "Tessaryn developers <tessaryn@velloria.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fingerprint personality reading")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://velloria.example/)
# CPack puts the summary above this and indents it as the control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tessaryn查询 shows a personality reading for a five-finger fingerprint
code: each finger, from the thumb on, is a whorl (o) or a loop (x).
The readings are in Chinese.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-arphic-uming, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
