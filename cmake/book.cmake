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

# qavelund_synthetic_book(<target> <chapters> <book dir>): a book of <chapters> chapters made from
# the book in <book dir>: chapter k is that book's chapter ((k - 1) mod N) + 1 with that chapter's
# title, N being its chapter count. Written at configure time into the build tree and packed
# through the book input like any book (qavelund_add_book).
function(qavelund_synthetic_book target chapters book_dir)
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}-sources")
    file(STRINGS "${book_dir}/toc.txt" titles ENCODING UTF-8)
    list(LENGTH titles count)
    file(MAKE_DIRECTORY "${dir}/chapters")
    file(COPY "${book_dir}/pages" DESTINATION "${dir}")
    set(toc "")
    foreach(k RANGE 1 ${chapters})
        math(EXPR source "(${k} - 1) % ${count}")
        list(GET titles ${source} title)
        math(EXPR source "${source} + 1")
        string(LENGTH "${source}" digits)
        if(digits EQUAL 1)
            set(source "0${source}")
        endif()
        string(APPEND toc "${title}\n")
        file(COPY_FILE "${book_dir}/chapters/${source}.txt" "${dir}/chapters/${k}.txt"
             ONLY_IF_DIFFERENT)
    endforeach()
    file(CONFIGURE OUTPUT "${dir}/toc.txt" CONTENT "${toc}")
    qavelund_add_book(${target} "${dir}")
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
