# SPDX-License-Identifier: MIT
# Installation to the usual places of a Linux desktop, and the Debian package built from it by
# CPack (`cpack -G DEB` in the build directory). The project's VERSION is the program's version
# everywhere: its --version, the package, the AppStream release, the manual page, the changelog.

include(GNUInstallDirs)

set(QAVELUND_APP_ID example.morvani.Qavelund)
# The day PROJECT_VERSION was released, carried beside it by the AppStream release entry, the
# manual page and the changelog.
set(QAVELUND_RELEASE_DATE 2026-12-19)
execute_process(COMMAND date -u -R -d "${QAVELUND_RELEASE_DATE}" RESULT_VARIABLE status
                OUTPUT_VARIABLE QAVELUND_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "QAVELUND_RELEASE_DATE is not a date: ${QAVELUND_RELEASE_DATE}")
endif()
set(CPACK_PACKAGE_CONTACT "Qavelund <lead@qavelund.example>")
set(packaging_dir "${CMAKE_SOURCE_DIR}/packaging")
set(made_dir "${CMAKE_BINARY_DIR}/packaging")

configure_file("${packaging_dir}/${QAVELUND_APP_ID}.metainfo.xml.in"
               "${made_dir}/${QAVELUND_APP_ID}.metainfo.xml" @ONLY)
# The manual page and the changelog are installed compressed, as Debian has them.
set(compressed)
foreach(name qavelund.1 qavelund-make.1 changelog)
    configure_file("${packaging_dir}/${name}.in" "${made_dir}/${name}" @ONLY)
    add_custom_command(OUTPUT "${made_dir}/${name}.gz"
                       COMMAND gzip -9 -n -k -f "${made_dir}/${name}"
                       DEPENDS "${made_dir}/${name}" VERBATIM)
    list(APPEND compressed "${made_dir}/${name}.gz")
endforeach()
add_custom_target(qavelund_docs ALL DEPENDS ${compressed})

# What qavelund-make --deb carries into a book's package from the program it copies: the
# dependencies and the architecture (cmake/bookpackage.cmake, worked out once the program is
# linked) and the program's copyright file, beside the program in packaging/ of the build tree,
# in share/qavelund/ when installed.
set(QAVELUND_RECOMMENDS "speech-dispatcher, speech-dispatcher-espeak-ng, espeak-ng")
find_program(QAVELUND_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QAVELUND_DPKG_SHLIBDEPS)
    add_custom_command(OUTPUT "${made_dir}/book-package"
                       COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:qavelund>
                               -DMODULE=$<TARGET_FILE:qavelund-browser>
                               "-DRECOMMENDS=${QAVELUND_RECOMMENDS}" "-DOUT=${made_dir}/book-package"
                               -P "${CMAKE_SOURCE_DIR}/cmake/bookpackage.cmake"
                       DEPENDS qavelund qavelund-browser "${CMAKE_SOURCE_DIR}/cmake/bookpackage.cmake"
                               "${CMAKE_SOURCE_DIR}/cmake/shlibdeps.cmake"
                       COMMENT "Working out a book package's dependencies" VERBATIM)
    add_custom_target(qavelund_book_package ALL DEPENDS "${made_dir}/book-package")
    install(FILES "${made_dir}/book-package" DESTINATION ${CMAKE_INSTALL_DATADIR}/qavelund)
else()
    message(STATUS "dpkg-shlibdeps not found: qavelund-make --deb will refuse, as it cannot "
                   "name the program's dependencies")
endif()
configure_file("${packaging_dir}/copyright" "${made_dir}/copyright" COPYONLY)
install(FILES "${packaging_dir}/copyright" DESTINATION ${CMAKE_INSTALL_DATADIR}/qavelund)
string(REPLACE ";" "," icon_sizes "${QAVELUND_ICON_SIZES}")
target_compile_definitions(qavelund-make PRIVATE QAVELUND_VERSION="${PROJECT_VERSION}"
                           QAVELUND_APP_ID="${QAVELUND_APP_ID}" QAVELUND_ICON_SIZES="${icon_sizes}")

# qavelund-make copies the program beside it: the two are installed together.
install(TARGETS qavelund qavelund-make RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES "${packaging_dir}/${QAVELUND_APP_ID}.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${made_dir}/${QAVELUND_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${QAVELUND_ICON_SIZES})
    install(FILES "${QAVELUND_ICONS_DIR}/${size}x${size}.png"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${QAVELUND_APP_ID}.png)
endforeach()
install(FILES "${made_dir}/qavelund.1.gz" "${made_dir}/qavelund-make.1.gz"
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES "${made_dir}/changelog.gz" "${packaging_dir}/copyright"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qavelund)
set(CPACK_PACKAGE_VENDOR Morvani)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arabic e-book about a sea town between salt and fog")
# The package's long description: Debian wants its lines at most 80 characters wide.
set(CPACK_PACKAGE_DESCRIPTION
    "Qavelund is an e-book in Arabic that carries the whole book inside one
program: twelve chapters on a small northern harbour town, read right to left
with find, copy and print, a search of the whole book and three information
pages. The program is under the MIT licence and the book's text under
CC BY-SA 4.0; the faces it carries are under the SIL Open Font License 1.1
(Noto Naskh Arabic, Amiri, Noto Serif) and the Bitstream Vera font licence
(DejaVu Sans).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.morvani.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read aloud speaks through the desktop's speech service, with espeak-ng's Arabic voice; the
# program works without them, so they are recommended, not required.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${QAVELUND_RECOMMENDS}")
# dpkg-shlibdeps sees the program's own libraries only: the browser module it carries and loads
# from memory, and the engine's helper process, are added by the script below at packaging time
# (cmake/shlibdeps.cmake).
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/packaging-options.cmake")
set(CPACK_QAVELUND_SHLIBDEPS "${CMAKE_SOURCE_DIR}/cmake/shlibdeps.cmake")
file(GENERATE OUTPUT "${CPACK_PROJECT_CONFIG_FILE}"
     INPUT "${packaging_dir}/packaging-options.cmake.in")
set(CPACK_STRIP_FILES ON)
include(CPack)
