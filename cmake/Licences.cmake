# The outside components' versions as this build links them, for the
# licences screen, and their full licence texts beside the program.
#
# Versions come from pkg-config and the headers at configure time, so the
# screen never names a version the program was not built with. The licence
# texts are Debian's copyright files of the packages the build uses, joined
# into <build>/THIRD_PARTY_LICENSES.txt with the full text of every licence
# they point at (nothing third-party is committed).
pkg_check_modules(OSTREL_SDL REQUIRED sdl2)
file(STRINGS /usr/include/stb/stb_truetype.h ostrel_stb_line REGEX "stb_truetype\\.h - v[0-9.]+" LIMIT_COUNT 1)
string(REGEX MATCH "v([0-9.]+)" ostrel_stb_match "${ostrel_stb_line}")
set(OSTREL_STB_TRUETYPE_VERSION "${CMAKE_MATCH_1}")
if(NOT OSTREL_STB_TRUETYPE_VERSION)
  set(OSTREL_STB_TRUETYPE_VERSION "?")
endif()
set(OSTREL_SDL2_VERSION "${OSTREL_SDL_VERSION}")
set(OSTREL_HARFBUZZ_VERSION "${OSTREL_TEXT_harfbuzz_VERSION}")
set(OSTREL_FRIBIDI_VERSION "${OSTREL_TEXT_fribidi_VERSION}")
# OpenSSL's libcrypto seals the save slots and the settings.
set(OSTREL_LIBCRYPTO_VERSION "${OPENSSL_VERSION}")
# The fonts' own revision, as their head tables give it.
foreach(which NOTO:${OSTREL_NOTO_DIR}/NotoSans-Regular.ttf NOTO_CJK:${OSTREL_NOTO_CJK_DIR}/NotoSansCJK-Regular.ttc)
  string(REGEX MATCH "^[A-Z_]+" key "${which}")
  string(REGEX REPLACE "^[A-Z_]+:" "" font "${which}")
  execute_process(
    COMMAND ${OSTREL_PYTHON} -c
            "import sys\nfrom fontTools.ttLib import TTFont\nprint('%.3f' % TTFont(sys.argv[1], fontNumber=0, lazy=True)['head'].fontRevision)"
            ${font}
    OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE revision_result)
  if(NOT revision_result EQUAL 0 OR NOT revision)
    set(revision "?")
  endif()
  set(OSTREL_${key}_VERSION "${revision}")
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/cmake/licence_versions.h.in ${CMAKE_BINARY_DIR}/generated/licence_versions.h @ONLY)

set(OSTREL_LICENCE_PACKAGES libstb0 libsdl2-2.0-0 libharfbuzz0b libfribidi0 libssl3 fonts-noto-core fonts-noto-cjk)
set(OSTREL_LICENCE_SOURCES)
foreach(package IN LISTS OSTREL_LICENCE_PACKAGES)
  list(APPEND OSTREL_LICENCE_SOURCES /usr/share/doc/${package}/copyright)
endforeach()
set(OSTREL_LICENCE_FILE ${CMAKE_BINARY_DIR}/THIRD_PARTY_LICENSES.txt)
add_custom_command(
  OUTPUT ${OSTREL_LICENCE_FILE}
  COMMAND ${CMAKE_COMMAND} -DOUT=${OSTREL_LICENCE_FILE} "-DPACKAGES=${OSTREL_LICENCE_PACKAGES}"
          -P ${CMAKE_SOURCE_DIR}/cmake/join_licences.cmake
  DEPENDS ${OSTREL_LICENCE_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/join_licences.cmake
  COMMENT "Joining the outside components' licence texts"
  VERBATIM)
add_custom_target(ostrel_licences ALL DEPENDS ${OSTREL_LICENCE_FILE})
