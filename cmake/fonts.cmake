# SPDX-License-Identifier: MIT
# The faces the program carries, taken from Debian's font packages at configure time, found
# through fontconfig and embedded, so the book reads the same on a machine without them: the
# book face (Noto Naskh Arabic), the face of the Latin words in the chapters (Noto Serif) and
# the windows' sans face (DejaVu Sans), all under open licences. Noto Naskh is chosen over
# more ornate Arabic faces because its shaping tables are light enough to lay a long chapter
# out at once. Amiri, the classic book face, is carried beside it for readers who choose it,
# and the background generator draws its title art in it. Each Arabic face is also carried
# bare (tools/bareface): its vowel marks drawn empty, for reading without them.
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
                "Amiri:style=Regular" "Amiri:style=Bold" "Noto Serif:style=Regular" "Noto Serif:style=Bold" "Noto Serif:style=Italic"
                "Noto Serif:style=Bold Italic" "DejaVu Sans:style=Book" "DejaVu Sans:style=Bold")
    qavelund_find_font(file "${pattern}")
    list(APPEND QAVELUND_FONT_FILES "${file}")
endforeach()
# The bare faces are made from these with Debian's Python and its fontTools.
set(QAVELUND_BARE_FONTS)
foreach(pair "Noto Naskh Arabic:style=Regular|Qavelund Bare Naskh|BareNaskh-Regular.ttf"
             "Noto Naskh Arabic:style=Bold|Qavelund Bare Naskh|BareNaskh-Bold.ttf"
             "Amiri:style=Regular|Qavelund Bare Amiri|BareAmiri-Regular.ttf"
             "Amiri:style=Bold|Qavelund Bare Amiri|BareAmiri-Bold.ttf")
    list(APPEND QAVELUND_BARE_FONTS "${pair}")
endforeach()
find_program(QAVELUND_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
execute_process(COMMAND "${QAVELUND_FONT_PYTHON}" -c "import fontTools"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Python's fontTools was not found: install python3-fonttools")
endif()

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
