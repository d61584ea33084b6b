# Cross build for 32-bit x86 Windows with Debian's mingw-w64 toolchain (g++-mingw-w64-i686).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(triplet i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Run cross-built test programs under Wine.
find_program(SERIESFILTERS_WINE NAMES wine)
if(SERIESFILTERS_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SERIESFILTERS_WINE})
endif()
