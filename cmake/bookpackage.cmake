# SPDX-License-Identifier: MIT
# Run at build time (cmake -P) once the program is linked: the control fields a book's Debian
# package takes from the program it copies, written to OUT for qavelund-make --deb:
#   Depends: everything the program and its browser module need (cmake/shlibdeps.cmake)
#   Recommends: what the project's package recommends
#   Architecture: this machine's
# Given: PROGRAM, MODULE, RECOMMENDS, OUT.
include("${CMAKE_CURRENT_LIST_DIR}/shlibdeps.cmake")
get_filename_component(work "${OUT}.work" ABSOLUTE)
qavelund_shlibdeps(own "${work}" "${PROGRAM}")
qavelund_module_depends(module "${work}" "${PROGRAM}" "${MODULE}")
file(REMOVE_RECURSE "${work}")
list(JOIN own ", " own)
list(JOIN module ", " module)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg --print-architecture failed")
endif()
file(WRITE "${OUT}" "Depends: ${own}, ${module}\nRecommends: ${RECOMMENDS}\nArchitecture: ${arch}\n")
