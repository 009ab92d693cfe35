# The text engine's libraries and the game's font files.
#
# The fonts are derived from Debian's Noto packages into <build>/assets/fonts
# once per build folder (a few seconds) and again only when the script, the
# source fonts or the language catalogue change. The program and the tests find
# them through the asset search: <build> is the folder of every executable.
find_package(PkgConfig REQUIRED)
pkg_check_modules(OSTREL_TEXT REQUIRED IMPORTED_TARGET harfbuzz fribidi)
if(NOT EXISTS /usr/include/stb/stb_truetype.h)
  message(FATAL_ERROR "stb_truetype.h is missing: install libstb-dev")
endif()

set(OSTREL_FONT_DIR ${CMAKE_BINARY_DIR}/assets/fonts)
set(OSTREL_FONT_SCRIPT ${CMAKE_SOURCE_DIR}/cmake/derive_fonts.py)
set(OSTREL_NOTO_DIR /usr/share/fonts/truetype/noto)
set(OSTREL_NOTO_CJK_DIR /usr/share/fonts/opentype/noto)
# Debian's python modules belong to its own interpreter.
find_program(OSTREL_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT OSTREL_PYTHON)
  find_program(OSTREL_PYTHON NAMES python3 REQUIRED)
endif()
foreach(source ${OSTREL_NOTO_DIR}/NotoSans-Regular.ttf ${OSTREL_NOTO_CJK_DIR}/NotoSansCJK-Regular.ttc)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} is missing: install fonts-noto-core and fonts-noto-cjk")
  endif()
endforeach()

execute_process(COMMAND ${OSTREL_PYTHON} ${OSTREL_FONT_SCRIPT} --list x
                OUTPUT_VARIABLE font_names OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE font_list_result)
if(NOT font_list_result EQUAL 0)
  message(FATAL_ERROR "cmake/derive_fonts.py --list failed")
endif()
set(OSTREL_FONT_OUTPUTS)
set(OSTREL_FONT_SOURCES ${OSTREL_NOTO_CJK_DIR}/NotoSansCJK-Regular.ttc ${OSTREL_NOTO_CJK_DIR}/NotoSansCJK-Bold.ttc)
foreach(name IN LISTS font_names)
  list(APPEND OSTREL_FONT_OUTPUTS ${OSTREL_FONT_DIR}/${name})
  if(name MATCHES "^NotoSans-")
    list(APPEND OSTREL_FONT_SOURCES ${OSTREL_NOTO_DIR}/${name})
  endif()
endforeach()
# Han characters of the catalogue's texts are kept in every CJK face.
file(GLOB_RECURSE OSTREL_CATALOG_TEXTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/i18n/*.cpp
     ${CMAKE_SOURCE_DIR}/i18n/*.h ${CMAKE_SOURCE_DIR}/i18n/*.tsv)

add_custom_command(
  OUTPUT ${OSTREL_FONT_OUTPUTS}
  COMMAND ${OSTREL_PYTHON} ${OSTREL_FONT_SCRIPT} ${OSTREL_FONT_DIR}
          --noto ${OSTREL_NOTO_DIR} --cjk ${OSTREL_NOTO_CJK_DIR} --text ${OSTREL_CATALOG_TEXTS}
  COMMAND ${CMAKE_COMMAND} -E touch ${OSTREL_FONT_OUTPUTS}
  DEPENDS ${OSTREL_FONT_SCRIPT} ${OSTREL_FONT_SOURCES} ${OSTREL_CATALOG_TEXTS}
  COMMENT "Deriving the game's fonts from the Noto packages"
  VERBATIM)
add_custom_target(ostrel_fonts ALL DEPENDS ${OSTREL_FONT_OUTPUTS})

if(TARGET ostrel_render)
  target_link_libraries(ostrel_render PUBLIC PkgConfig::OSTREL_TEXT)
  add_dependencies(ostrel_render ostrel_fonts)
endif()
