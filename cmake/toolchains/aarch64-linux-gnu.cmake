# Cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu; the test programs run under
# qemu-aarch64 (Debian's qemu-user) with the cross toolchain's libraries as their root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triplet aarch64-linux-gnu)

find_program(CMAKE_C_COMPILER NAMES ${triplet}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${triplet}-g++ REQUIRED)
find_program(CMAKE_OBJDUMP NAMES ${triplet}-objdump REQUIRED)
find_program(CMAKE_NM NAMES ${triplet}-nm REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(SERIESFILTERS_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static)
if(SERIESFILTERS_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SERIESFILTERS_QEMU_AARCH64} -L /usr/${triplet})
endif()
