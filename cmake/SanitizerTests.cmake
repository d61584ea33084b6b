# Variants of the build that look for faults the plain tests cannot see, each in a directory of
# its own and run as one test of this build:
#   - every test under AddressSanitizer and UndefinedBehaviorSanitizer (LeakSanitizer included);
#   - the threading test under ThreadSanitizer;
#   - the libFuzzer harness, with ASan and UBSan, for SERIESFILTERS_FUZZ_SECONDS (default 60) on
#     the committed seed corpus; it needs clang and its runtime (Debian's clang, libclang-rt-dev).
include(ExternalProject)

set(SERIESFILTERS_FUZZ_SECONDS 60 CACHE STRING "How long the fuzzing test runs")

set(nested_arguments
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
  -DSERIESFILTERS_EXTRA_TEST_BUILDS=OFF
  -DSERIESFILTERS_BUILD_BENCHMARKS=OFF
  -DSERIESFILTERS_BUILD_PYTHON=OFF -DSERIESFILTERS_BUILD_DOTNET=OFF -DSERIESFILTERS_BUILD_WASM=OFF
  -DSERIESFILTERS_BUILD_RUST=OFF)

function(seriesfilters_variant name)
  cmake_parse_arguments(PARSE_ARGV 1 variant "" "TEST_REGEX;TIMEOUT" "CMAKE_ARGS;ENVIRONMENT")
  set(binary_dir ${PROJECT_BINARY_DIR}/${name})
  ExternalProject_Add(${name}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${binary_dir}
    CMAKE_ARGS ${nested_arguments} ${variant_CMAKE_ARGS}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD ON)
  set(select)
  if(variant_TEST_REGEX)
    set(select -R ${variant_TEST_REGEX})
  endif()
  add_test(NAME ${name}.AllTests
           COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${binary_dir} --output-on-failure -j 4
                   ${select})
  set_tests_properties(${name}.AllTests PROPERTIES
    ENVIRONMENT "${variant_ENVIRONMENT}" TIMEOUT ${variant_TIMEOUT})
endfunction()

seriesfilters_variant(sanitize-address-undefined
  CMAKE_ARGS -DSERIESFILTERS_SANITIZE=address,undefined
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1"
              "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  TIMEOUT 900)

seriesfilters_variant(sanitize-thread
  CMAKE_ARGS -DSERIESFILTERS_SANITIZE=thread -DSERIESFILTERS_BUILD_EXAMPLES=OFF
  TEST_REGEX "^threads\\."
  ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1" "SERIESFILTERS_THREAD_TEST_SECONDS=3"
  TIMEOUT 900)

find_program(SERIESFILTERS_CLANG NAMES clang-14 clang)
find_program(SERIESFILTERS_CLANGXX NAMES clang++-14 clang++)
if(SERIESFILTERS_CLANG AND SERIESFILTERS_CLANGXX)
  seriesfilters_variant(fuzz
    CMAKE_ARGS -DCMAKE_C_COMPILER=${SERIESFILTERS_CLANG}
               -DCMAKE_CXX_COMPILER=${SERIESFILTERS_CLANGXX}
               -DSERIESFILTERS_BUILD_TESTS=OFF -DSERIESFILTERS_BUILD_EXAMPLES=OFF
               -DSERIESFILTERS_BUILD_TOOLS=OFF -DSERIESFILTERS_BUILD_FUZZERS=ON
               -DSERIESFILTERS_FUZZ_SECONDS=${SERIESFILTERS_FUZZ_SECONDS}
    TIMEOUT 900)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/OptionalTests.cmake)
  seriesfilters_tests_left_out("the fuzzing tests" "clang (clang, libclang-rt-14-dev)")
endif()
