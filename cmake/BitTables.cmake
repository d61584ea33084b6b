# One test compares the table of bits of fixed cases (tests/support/bit_table.h: every export on
# periods 0, ±1, 2, -153, 2599, 12802 and the int32 extremes, and on series with NaN, infinities
# and subnormals) from every platform's build, byte for byte, with this build's: each Windows DLL
# (its test host under Wine), the ARM64 build (under qemu) and the WebAssembly build (under
# Node.js). Each nested build registers its producer in the global property
# SERIESFILTERS_BIT_TABLE_PRODUCERS as "name|shell command", and the test that must run first (which
# makes its Wine prefix, say) in SERIESFILTERS_BIT_TABLE_TESTS.
get_property(producers GLOBAL PROPERTY SERIESFILTERS_BIT_TABLE_PRODUCERS)
get_property(first GLOBAL PROPERTY SERIESFILTERS_BIT_TABLE_TESTS)
if(NOT producers)
  return()
endif()
set(script "# Written by cmake/BitTables.cmake: one producer a line, its name and its command.\n")
foreach(producer IN LISTS producers)
  string(FIND "${producer}" "|" bar)
  string(SUBSTRING "${producer}" 0 ${bar} name)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${producer}" ${bar} -1 command)
  string(APPEND script "produce ${name} '${command}'\n")
endforeach()
file(WRITE ${PROJECT_BINARY_DIR}/bit-tables/producers.sh "${script}")
add_test(NAME bits.EveryPlatformWritesTheSameTable
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows/bit_tables_match.sh
                 $<TARGET_FILE:seriesfilters_bit_table> ${PROJECT_BINARY_DIR}/bit-tables/producers.sh)
set_tests_properties(bits.EveryPlatformWritesTheSameTable PROPERTIES DEPENDS "${first}" TIMEOUT 600)
