include_guard(GLOBAL)

# Leaves out a group of tests whose tools are missing, with a note, unless the environment sets
# SERIESFILTERS_REQUIRE_ALL_TESTS (as CI does): then a missing tool is an error. `why` names the
# tools and, in parentheses, the Debian packages that bring them. Every group left out is listed
# again at the end of the configure step and after every test run (seriesfilters_test_summary).
function(seriesfilters_tests_left_out what why)
  if(DEFINED ENV{SERIESFILTERS_REQUIRE_ALL_TESTS})
    message(FATAL_ERROR "${what} need ${why}")
  endif()
  message(STATUS "${what} left out: ${why} not found")
  set_property(GLOBAL APPEND PROPERTY SERIESFILTERS_LEFT_OUT "${what}: needs ${why}")
endfunction()

# At the end of the configure step: lists the groups of tests left out, and makes every ctest run
# of this build tree end with them and with the reasons of the tests it skipped
# (cmake/TestRunSummary.cmake, run by ctest after the tests through CTestCustom.cmake).
function(seriesfilters_test_summary)
  get_property(left_out GLOBAL PROPERTY SERIESFILTERS_LEFT_OUT)
  set(list_file ${PROJECT_BINARY_DIR}/tests_left_out.txt)
  string(REPLACE ";" "\n" lines "${left_out}")
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${lines}\n" @ONLY)
  list(LENGTH left_out count)
  if(count EQUAL 0)
    message(STATUS "Every group of tests is built: no tool is missing")
  else()
    message(STATUS "Tests left out for want of a tool (install the packages named to run them):")
    foreach(line IN LISTS left_out)
      message(STATUS "  ${line}")
    endforeach()
  endif()
  set(script ${PROJECT_SOURCE_DIR}/cmake/TestRunSummary.cmake)
  set(log ${PROJECT_BINARY_DIR}/Testing/Temporary/LastTest.log)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/CTestCustom.cmake CONTENT
"# Written by the configure step: after the tests, what was left out and why.
set(CTEST_CUSTOM_POST_TEST
    \"\\\"${CMAKE_COMMAND}\\\" -DLEFT_OUT=${list_file} -DLOG=${log} -P \\\"${script}\\\"\")
" @ONLY)
endfunction()
