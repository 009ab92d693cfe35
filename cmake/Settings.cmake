# Build-time settings compiled into a generated header.
# Generated headers live in <build>/generated and are on every library's include path.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)

# The build number, written into every full save.
set(OSTREL_BUILD_NUMBER 1325 CACHE STRING "Build number written into saves and compared with a save's build on load")
configure_file(${CMAKE_SOURCE_DIR}/cmake/build_info.h.in ${CMAKE_BINARY_DIR}/generated/build_info.h @ONLY)

# The built-in key of the sealed files (save slots, their backups, the settings
# file): a 32-byte seed and a 16-character context label, hashed together into
# the cipher key and the MAC key.
# CHANGING EITHER VALUE MAKES EVERY EXISTING SAVE, BACKUP AND SETTINGS FILE
# UNREADABLE: old files are refused as tampered and set aside. Every build that
# must open the same players' files needs exactly the same two values.
set(OSTREL_SEAL_SEED "a28d33145d00b5928c5e5b7e3d4f9a2596ed8f4f3c94f90dfb5f92ef43d5d3cd"
    CACHE STRING "Sealed-file key seed, 64 hex digits; changing it makes old saves unreadable")
set(OSTREL_SEAL_CONTEXT "VarnolleOstrel/2"
    CACHE STRING "Sealed-file key context label, 16 ASCII characters; changing it makes old saves unreadable")
string(LENGTH "${OSTREL_SEAL_SEED}" ostrel_seal_seed_length)
if(NOT ostrel_seal_seed_length EQUAL 64 OR NOT OSTREL_SEAL_SEED MATCHES "^[0-9a-fA-F]+$")
  message(FATAL_ERROR "OSTREL_SEAL_SEED must be exactly 64 hex digits (32 bytes)")
endif()
string(LENGTH "${OSTREL_SEAL_CONTEXT}" ostrel_seal_context_length)
if(NOT ostrel_seal_context_length EQUAL 16 OR NOT OSTREL_SEAL_CONTEXT MATCHES "^[-A-Za-z0-9 ._/:+=,;()#@!]+$")
  message(FATAL_ERROR "OSTREL_SEAL_CONTEXT must be exactly 16 plain ASCII characters (letters, digits, -._/:+=,;()#@! or blank)")
endif()
string(REGEX REPLACE "([0-9a-fA-F][0-9a-fA-F])" "0x\\1," OSTREL_SEAL_SEED_BYTES "${OSTREL_SEAL_SEED}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/seal_key.h.in ${CMAKE_BINARY_DIR}/generated/seal_key.h @ONLY)
