# The 64-bit ARM Linux build, cross-built with Debian's g++-aarch64-linux-gnu beside the native
# build, and its test suites run under qemu-aarch64 (Debian's qemu-user) as one test of this build:
# the library's suites, the streams', banks', many-series' (each kernel) and environment's, and
# the check that its code has no fused multiply-add. Its table of bits joins the comparison of
# every platform's (cmake/BitTables.cmake). Without the toolchain or qemu it is left out with a
# note, unless SERIESFILTERS_REQUIRE_ALL_TESTS is set (as CI does).
include(ExternalProject)
include(${CMAKE_CURRENT_LIST_DIR}/OptionalTests.cmake)

find_program(SERIESFILTERS_AARCH64_CXX NAMES aarch64-linux-gnu-g++)
find_program(SERIESFILTERS_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static)
if(NOT SERIESFILTERS_AARCH64_CXX OR NOT SERIESFILTERS_QEMU_AARCH64)
  seriesfilters_tests_left_out("the ARM64 tests" "g++-aarch64-linux-gnu and qemu-user")
  return()
endif()

set(arm64_build ${PROJECT_BINARY_DIR}/linux-arm64)
ExternalProject_Add(linux_arm64
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${arm64_build}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchains/aarch64-linux-gnu.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DSERIESFILTERS_BUILD_TESTS=ON
    -DSERIESFILTERS_EXTRA_TEST_BUILDS=OFF
    -DSERIESFILTERS_BUILD_BENCHMARKS=OFF
    -DSERIESFILTERS_BUILD_PYTHON=OFF -DSERIESFILTERS_BUILD_DOTNET=OFF -DSERIESFILTERS_BUILD_WASM=OFF
    -DSERIESFILTERS_BUILD_RUST=OFF
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)

add_test(NAME arm64.SuitesUnderQemu
         COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${arm64_build} --output-on-failure -j 4)
set_tests_properties(arm64.SuitesUnderQemu PROPERTIES TIMEOUT 1800)

set_property(GLOBAL APPEND PROPERTY SERIESFILTERS_BIT_TABLE_PRODUCERS
  "arm64|${SERIESFILTERS_QEMU_AARCH64} -L /usr/aarch64-linux-gnu ${arm64_build}/bin/seriesfilters_bit_table")
set_property(GLOBAL APPEND PROPERTY SERIESFILTERS_BIT_TABLE_TESTS arm64.SuitesUnderQemu)
