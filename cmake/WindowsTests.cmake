# The 32-bit Windows DLL, cross-built beside the native build and tested under Wine: its export
# and import tables, and the Windows test host. Needs Debian's g++-mingw-w64-i686 and wine with
# wine32; without them the Windows tests are left out, unless SERIESFILTERS_REQUIRE_ALL_TESTS
# is set in the environment (as CI does), which makes their absence an error.
find_program(SERIESFILTERS_MINGW_CXX NAMES i686-w64-mingw32-g++-win32 i686-w64-mingw32-g++)
find_program(SERIESFILTERS_WINE NAMES wine)

include(${CMAKE_CURRENT_LIST_DIR}/OptionalTests.cmake)
if(NOT SERIESFILTERS_MINGW_CXX OR NOT SERIESFILTERS_WINE)
  seriesfilters_tests_left_out("the Windows DLL tests" "i686-w64-mingw32-g++ and wine")
  return()
endif()

include(ExternalProject)
set(windows_build ${PROJECT_BINARY_DIR}/windows-x86)
ExternalProject_Add(windows_x86
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${windows_build}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchains/i686-w64-mingw32.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DSERIESFILTERS_BUILD_TESTS=ON
    -DSERIESFILTERS_BUILD_EXAMPLES=ON
    -DSERIESFILTERS_EXTRA_TEST_BUILDS=OFF
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)

add_test(NAME windows.DllUnderWine
         COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${windows_build} --output-on-failure)

if(SERIESFILTERS_BUILD_EXAMPLES)
  add_test(NAME windows.DemoTableMatchesLinux
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows/demo_tables_match.sh
                   $<TARGET_FILE:seriesfilters-demo> ${windows_build}/bin/seriesfilters-demo.exe
                   ${SERIESFILTERS_WINE})
  set_tests_properties(windows.DemoTableMatchesLinux PROPERTIES
    ENVIRONMENT "WINEPREFIX=${windows_build}/wine-prefix;WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml="
    DEPENDS windows.DllUnderWine  # which creates the Wine prefix first
    TIMEOUT 600)
endif()
