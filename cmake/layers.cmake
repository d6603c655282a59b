# SPDX-License-Identifier: MIT
# Every library exports an include root of its own, generated in the build tree, that holds its
# folder under the folder's name (a symbolic link), so `#include "folder/x.h"` reads the same
# everywhere while a library sees only the folders of the libraries it links: a lower layer
# that includes a higher layer's header does not compile.
#
# qavelund_include_root(<target> [FILES <header>...]): the root of <target> holds the current
# source folder; with FILES, only those headers of it.
function(qavelund_include_root target)
    cmake_parse_arguments(R "" "" "FILES" ${ARGN})
    set(root "${PROJECT_BINARY_DIR}/include/${target}")
    get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    if(R_FILES)
        file(MAKE_DIRECTORY "${root}/${folder}")
        foreach(header ${R_FILES})
            file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}/${header}" "${root}/${folder}/${header}"
                 SYMBOLIC)
        endforeach()
    else()
        file(MAKE_DIRECTORY "${root}")
        file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE "${root}")
    else()
        target_include_directories(${target} PUBLIC "${root}")
    endif()
endfunction()
