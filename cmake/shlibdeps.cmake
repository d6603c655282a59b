# SPDX-License-Identifier: MIT
# The Debian packages the program needs, as dpkg-shlibdeps works them out, for the project's own
# package (packaging/packaging-options.cmake.in, at packaging time) and for a book's package
# (cmake/bookpackage.cmake, at build time, carried beside the program for qavelund-make --deb).
# The program carries its browser module inside itself and loads it from memory, so
# dpkg-shlibdeps, looking at the program, misses the libraries the module needs, and the
# engine's helper process, which no library names: both are added here.

set(QAVELUND_ENGINE_HELPER libqt6webenginecore6-bin)

# qavelund_shlibdeps(<var> <work dir> <file>...): the packages of the libraries the files link,
# a list; <work dir> is a scratch directory of the caller's.
function(qavelund_shlibdeps var work)
    file(MAKE_DIRECTORY "${work}/debian")
    file(WRITE "${work}/debian/control" "")
    set(args)
    foreach(file ${ARGN})
        list(APPEND args -e "${file}")
    endforeach()
    execute_process(COMMAND dpkg-shlibdeps -O ${args} WORKING_DIRECTORY "${work}"
                    OUTPUT_VARIABLE out RESULT_VARIABLE status ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT out MATCHES "shlibs:Depends=([^\n]*)")
        message(FATAL_ERROR "dpkg-shlibdeps failed: ${err}")
    endif()
    string(REPLACE ", " ";" deps "${CMAKE_MATCH_1}")
    set(${var} ${deps} PARENT_SCOPE)
endfunction()

# qavelund_module_depends(<var> <work dir> <program> <module>): what the module and the engine's
# helper need beyond the program's own libraries.
function(qavelund_module_depends var work program module)
    qavelund_shlibdeps(own "${work}" "${program}")
    qavelund_shlibdeps(all "${work}" "${program}" "${module}")
    list(REMOVE_ITEM all ${own})
    if(NOT all MATCHES "(^|;)${QAVELUND_ENGINE_HELPER}( |;|$)") # named once, with its version if any
        list(APPEND all ${QAVELUND_ENGINE_HELPER})
    endif()
    set(${var} ${all} PARENT_SCOPE)
endfunction()
