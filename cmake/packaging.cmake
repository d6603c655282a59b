# Installation to the usual places of a Linux desktop, and the Debian package built from it by
# CPack (`cpack -G DEB` in the build directory).

include(GNUInstallDirs)

set(QAVELUND_APP_ID example.morvani.Qavelund)
set(packaging_dir "${CMAKE_SOURCE_DIR}/packaging")

install(TARGETS qavelund RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES "${packaging_dir}/${QAVELUND_APP_ID}.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${packaging_dir}/${QAVELUND_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${QAVELUND_ICON_SIZES})
    install(FILES "${QAVELUND_ICONS_DIR}/${size}x${size}.png"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${QAVELUND_APP_ID}.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qavelund)
set(CPACK_PACKAGE_VENDOR Morvani)
set(CPACK_PACKAGE_CONTACT "Qavelund <lead@qavelund.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arabic e-book about a sea town between salt and fog")
set(CPACK_PACKAGE_DESCRIPTION
    "Qavelund is an e-book in Arabic that carries the whole book inside one program: twelve
chapters on a small northern harbour town, read right to left with find, copy and print, a
search of the whole book and three information pages. The book's text is under CC BY-SA 4.0;
the faces it carries are under the SIL Open Font License 1.1 (Noto Naskh Arabic, Noto Serif)
and the Bitstream Vera font licence (DejaVu Sans).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.morvani.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps sees the program's own libraries only: the browser module it carries and loads
# from memory, and the engine's helper process, are added by the script below at packaging time.
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/packaging-options.cmake")
file(GENERATE OUTPUT "${CPACK_PROJECT_CONFIG_FILE}"
     INPUT "${packaging_dir}/packaging-options.cmake.in")
set(CPACK_STRIP_FILES ON)
include(CPack)
