# SPDX-License-Identifier: MIT
# qavelund_add_book(<target> <book dir>): an object library holding the content package built
# from the book's sources and the generated window backgrounds. Link it into a program (or a
# test) to give that program its book; its blobs are also written to <binary dir>/<target>/blobs.
function(qavelund_add_book target book_dir)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${book_dir}/toc.txt" "${book_dir}/chapters/*"
         "${book_dir}/pages/*")
    add_custom_command(
        OUTPUT "${out}/package_data.cpp"
        COMMAND qavelund-pack --book "${book_dir}" --out "${out}/package_data.cpp"
                --dump "${out}/blobs" "$<TARGET_PROPERTY:backgrounds,FILES>"
        DEPENDS qavelund-pack ${sources} "$<TARGET_PROPERTY:backgrounds,FILES>"
        COMMENT "Packing the book ${book_dir}"
        COMMAND_EXPAND_LISTS
        VERBATIM)
    add_library(${target} OBJECT "${out}/package_data.cpp")
    add_dependencies(${target} backgrounds)
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    # The blobs' bytes would otherwise be copied a second time into the debug information.
    target_compile_options(${target} PRIVATE -g0)
    target_link_libraries(${target} PUBLIC qv_content)
    set_property(TARGET ${target} PROPERTY BLOB_DIR "${out}/blobs")
endfunction()

# qavelund_make_book(<target> <program target> <book dir> <output>): <output>, a copy of the
# program with the book appended by qavelund-make, made by <target> (built with ALL).
function(qavelund_make_book target program book_dir output)
    file(GLOB_RECURSE sources FOLLOW_SYMLINKS CONFIGURE_DEPENDS "${book_dir}/*")
    add_custom_command(
        OUTPUT "${output}"
        COMMAND qavelund-make "${book_dir}" --program $<TARGET_FILE:${program}> -o "${output}"
        DEPENDS qavelund-make ${program} ${sources}
        COMMENT "Appending ${book_dir} to a copy of ${program}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS "${output}")
endfunction()

# qavelund_this_book_to_make(<dir>): this book laid out for qavelund-make in <dir>: resources/
# with the fixture book's book.ini. The files are copies (qavelund-make takes no link), made
# again whenever a source changes.
function(qavelund_this_book_to_make dir)
    foreach(part toc.txt chapters pages book.ini) # links, as earlier builds laid them out
        if(IS_SYMLINK "${dir}/${part}")
            file(REMOVE "${dir}/${part}")
        endif()
    endforeach()
    file(GLOB_RECURSE parts CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/resources"
         "${CMAKE_SOURCE_DIR}/resources/toc.txt" "${CMAKE_SOURCE_DIR}/resources/chapters/*"
         "${CMAKE_SOURCE_DIR}/resources/pages/*")
    foreach(part ${parts})
        configure_file("${CMAKE_SOURCE_DIR}/resources/${part}" "${dir}/${part}" COPYONLY)
    endforeach()
    configure_file("${CMAKE_SOURCE_DIR}/tests/fixtures/makebook/book.ini" "${dir}/book.ini"
                   COPYONLY)
endfunction()
