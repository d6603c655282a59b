# SPDX-License-Identifier: MIT
# The faces the program carries, taken from Debian's font packages at configure time, found
# through fontconfig and embedded, so the book reads the same on a machine without them: the
# book face (Noto Naskh Arabic), the face of the Latin words in the chapters (Noto Serif) and
# the windows' sans face (DejaVu Sans), all under open licences. Noto Naskh is chosen over
# more ornate Arabic faces because its shaping tables are light enough to lay a long chapter
# out at once. The background generator also uses Amiri for its title art; that face is drawn
# into the pictures at build time and not carried.
function(qavelund_find_font var pattern)
    execute_process(COMMAND fc-match -f "%{file}" "${pattern}" OUTPUT_VARIABLE file
                    RESULT_VARIABLE status)
    get_filename_component(name "${file}" NAME)
    string(REGEX MATCH "^[^:]*" family "${pattern}")
    string(REPLACE " " "" family "${family}")
    if(NOT status EQUAL 0 OR NOT EXISTS "${file}" OR NOT name MATCHES "^${family}")
        message(FATAL_ERROR "The font ${pattern} was not found: install fonts-noto-core, "
                            "fonts-hosny-amiri and fonts-dejavu-core")
    endif()
    set(${var} "${file}" PARENT_SCOPE)
endfunction()

set(QAVELUND_FONT_FILES)
foreach(pattern "Noto Naskh Arabic:style=Regular" "Noto Naskh Arabic:style=Bold"
                "Noto Serif:style=Regular" "Noto Serif:style=Bold" "Noto Serif:style=Italic"
                "Noto Serif:style=Bold Italic" "DejaVu Sans:style=Book" "DejaVu Sans:style=Bold")
    qavelund_find_font(file "${pattern}")
    list(APPEND QAVELUND_FONT_FILES "${file}")
endforeach()
set(QAVELUND_ART_FONT_FILES)
foreach(pattern "Amiri:style=Regular" "Amiri:style=Bold")
    qavelund_find_font(file "${pattern}")
    list(APPEND QAVELUND_ART_FONT_FILES "${file}")
endforeach()

# A fontconfig configuration that knows no installed font: programs run with it see only the
# faces they carry (the font test, the background generator).
set(QAVELUND_NO_FONTS_CONF "${CMAKE_BINARY_DIR}/no-fonts.conf")
file(WRITE "${QAVELUND_NO_FONTS_CONF}"
     "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig><cachedir>${CMAKE_BINARY_DIR}/fc-cache</cachedir></fontconfig>\n")
