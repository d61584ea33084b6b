# Cross build for 64-bit x86 Windows with Debian's mingw-w64 toolchain (g++-mingw-w64-x86-64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triplet x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${triplet}-gcc-win32 ${triplet}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${triplet}-g++-win32 ${triplet}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${triplet}-windres REQUIRED)
find_program(CMAKE_OBJDUMP NAMES ${triplet}-objdump REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Run cross-built test programs under 64-bit Wine (Debian's wine64 puts its loader in
# /usr/lib/wine, off the PATH).
find_program(SERIESFILTERS_WINE64 NAMES wine64 PATHS /usr/lib/wine)
if(SERIESFILTERS_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SERIESFILTERS_WINE64})
endif()
