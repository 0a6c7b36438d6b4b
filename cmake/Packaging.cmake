# The Debian packages, built with `cpack -G DEB` in the build directory: tessaryn, the
# window, and tessaryn-classify, the classifier with its recognition window
# (tessaryn-fingers), one per install component, so that the window's package does not
# pull in OpenCV. Their dependencies come from the shared
# libraries each program links (dpkg-shlibdeps), plus what the window uses without
# linking: the Song-style font it asks for, Qt's own translations for its dialog and menu
# texts, and xdg-open for the links.
include(GNUInstallDirs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaryn)
set(CPACK_PACKAGE_VENDOR Velloria)
set(CPACK_PACKAGE_CONTACT "Tessaryn developers <tessaryn@velloria.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Debian wants 0755 folders whatever the umask of the one who builds the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://velloria.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)

# Each description's first line is its package's summary. The shared summary stays empty,
# or CPack would put it above both; CPack indents the rest as the control file wants.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_DEBIAN_TESSARYN_PACKAGE_NAME tessaryn)
set(CPACK_DEBIAN_TESSARYN_DESCRIPTION
    "fingerprint personality reading
Tessaryn查询 shows a personality reading for a five-finger fingerprint
code: each finger, from the thumb on, is a whorl (o) or a loop (x).
The readings are in Chinese.")
set(CPACK_DEBIAN_TESSARYN_PACKAGE_DEPENDS "fonts-arphic-uming, qt6-translations-l10n")
set(CPACK_DEBIAN_TESSARYN_PACKAGE_RECOMMENDS xdg-utils)

set(CPACK_DEBIAN_CLASSIFIER_PACKAGE_NAME tessaryn-classify)
set(CPACK_DEBIAN_CLASSIFIER_DESCRIPTION
    "fingerprint pattern classifier for Tessaryn查询
tessaryn-classify looks at a scan or a photo of each fingertip and names
its pattern: whorl (o), loop (x), arch or unsure, with a confidence.
Given the five fingers of one hand it prints the code to choose in the
Tessaryn查询 window. Its window, Tessaryn指纹识别 (tessaryn-fingers), takes
a photo of each fingertip, shows what it found, lets the user settle a
doubtful finger and opens the code's reading in Tessaryn查询.")
# The recognition window's Chinese texts need a CJK face, and its file dialog and message
# box Qt's translations.
set(CPACK_DEBIAN_CLASSIFIER_PACKAGE_DEPENDS "fonts-arphic-uming, qt6-translations-l10n")
set(CPACK_DEBIAN_CLASSIFIER_PACKAGE_SUGGESTS tessaryn)

# What Debian wants in /usr/share/doc/PACKAGE of every package: a machine-readable
# copyright file and changelog.Debian.gz. The copyright file is the shared header, the
# package's own Files paragraphs (debian/PACKAGE.copyright here, which name what it ships
# and whose notice it carries) and the one licence paragraph both packages share. The
# changelog's one entry is dated by the release date in the version, so that the package
# builds the same every time. Beside them, lintian's overrides for the one tag that does
# not apply to a package built outside Debian (debian/lintian-overrides.in says why).
# A program joins a package by installing into its component; a new package is one more
# call here and its own debian/PACKAGE.copyright.
function(tessaryn_debian_package component package)
    set(debian ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/debian)
    set(doc ${CMAKE_BINARY_DIR}/debian/${package})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${debian}/copyright-header.in ${debian}/${package}.copyright ${debian}/license)

    file(READ ${debian}/copyright-header.in header)
    string(CONFIGURE "${header}" header @ONLY)
    file(READ ${debian}/${package}.copyright files)
    file(READ ${debian}/license license)
    file(WRITE ${doc}/copyright "${header}\n${files}\n${license}")

    execute_process(COMMAND date -u -R -d ${TESSARYN_RELEASE_DATE}
                    OUTPUT_VARIABLE changelog_date OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    configure_file(${debian}/changelog.in ${doc}/changelog.Debian @ONLY)
    execute_process(COMMAND gzip -9nf ${doc}/changelog.Debian COMMAND_ERROR_IS_FATAL ANY)

    install(FILES ${doc}/copyright ${doc}/changelog.Debian.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})

    configure_file(${debian}/lintian-overrides.in ${doc}/lintian-overrides @ONLY)
    install(FILES ${doc}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
            RENAME ${package} COMPONENT ${component})
endfunction()

tessaryn_debian_package(tessaryn tessaryn)
tessaryn_debian_package(classifier tessaryn-classify)

include(CPack)
