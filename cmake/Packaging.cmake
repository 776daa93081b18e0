# The desktop's side of the installation, and the Debian package.
#
# `cmake --install` puts the icon in the hicolor theme (the SVG and every PNG size), the
# menu entry, the MIME types of ".mem", ".pfl" and ".cg2" files and the man page of
# kyn230e-cli in their standard places under the prefix. The Debian package is built by
# CPack (scripts/package); the desktop, MIME and icon caches are refreshed by the dpkg
# triggers of the packages that own them, so the package needs no scripts of its own.
include(GNUInstallDirs)

set(KYN_DATA ${CMAKE_SOURCE_DIR}/data)
set(KYN_ICON_SIZES 16 32 48 64 128 256)

install(FILES ${KYN_DATA}/icons/kyn230e.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS KYN_ICON_SIZES)
  install(FILES ${KYN_DATA}/icons/kyn230e-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME kyn230e.png)
endforeach()
install(FILES ${KYN_DATA}/kyn230e.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KYN_DATA}/kyn230e-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME kyn230e.xml)
install(FILES ${KYN_DATA}/kyn230e-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kyn230e)
set(CPACK_PACKAGE_VENDOR "Merin")
set(CPACK_PACKAGE_CONTACT "KYN230E developers <kyn230e@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Programs the Uniden USC230E handheld scanner")
set(CPACK_PACKAGE_DESCRIPTION
    "KYN230E prepares the memory of a Uniden USC230E scanner on the computer: systems, groups, channels, quick keys and the scanner's settings, kept in system files and profiles, read from and sent to the scanner over its serial cable. kyn230e-cli does the same from scripts; kyn230e-sim is a simulated scanner to try it without one.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client, xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)

# The install tree holds every file above (the programs must be built first: CTest runs
# after the build).
if(KYN_BUILD_UI)
  add_test(NAME install_tree COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check_install.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(install_tree PROPERTIES TIMEOUT 120)
endif()
