# The book face (Amiri, SIL Open Font License) and the windows' sans face (DejaVu Sans) are
# taken from Debian's font packages at configure time, found through fontconfig, and embedded
# in the program, so the book reads the same on a machine without them.
function(qavelund_find_font var pattern)
    execute_process(COMMAND fc-match -f "%{file}" "${pattern}" OUTPUT_VARIABLE file
                    RESULT_VARIABLE status)
    get_filename_component(name "${file}" NAME)
    string(REGEX MATCH "^[^:]*" family "${pattern}")
    string(REPLACE " " "" family "${family}")
    if(NOT status EQUAL 0 OR NOT EXISTS "${file}" OR NOT name MATCHES "^${family}")
        message(FATAL_ERROR "The font ${pattern} was not found: install fonts-hosny-amiri and fonts-dejavu-core")
    endif()
    set(${var} "${file}" PARENT_SCOPE)
endfunction()

qavelund_find_font(AMIRI_REGULAR "Amiri:style=Regular")
qavelund_find_font(AMIRI_BOLD "Amiri:style=Bold")
qavelund_find_font(AMIRI_SLANTED "Amiri:style=Slanted")
qavelund_find_font(AMIRI_BOLD_SLANTED "Amiri:style=Bold Slanted")
qavelund_find_font(DEJAVU_SANS "DejaVu Sans:style=Book")
qavelund_find_font(DEJAVU_SANS_BOLD "DejaVu Sans:style=Bold")
set(QAVELUND_FONT_FILES ${AMIRI_REGULAR} ${AMIRI_BOLD} ${AMIRI_SLANTED} ${AMIRI_BOLD_SLANTED}
    ${DEJAVU_SANS} ${DEJAVU_SANS_BOLD})

# A fontconfig configuration that knows no installed font: programs run with it see only the
# faces they carry (the font test, the background generator).
set(QAVELUND_NO_FONTS_CONF "${CMAKE_BINARY_DIR}/no-fonts.conf")
file(WRITE "${QAVELUND_NO_FONTS_CONF}"
     "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig><cachedir>${CMAKE_BINARY_DIR}/fc-cache</cachedir></fontconfig>\n")
