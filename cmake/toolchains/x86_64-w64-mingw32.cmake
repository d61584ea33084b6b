# Cross build for 64-bit x86 Windows with Debian's mingw-w64 toolchain (g++-mingw-w64-x86-64).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triplet x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Run cross-built test programs under 64-bit Wine (Debian's wine64 puts its loader in
# /usr/lib/wine, off the PATH).
find_program(SERIESFILTERS_WINE64 NAMES wine64 PATHS /usr/lib/wine)
if(SERIESFILTERS_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SERIESFILTERS_WINE64})
endif()
