include_guard(GLOBAL)

# Leaves out a group of tests whose tools are missing, with a note, unless the environment sets
# SERIESFILTERS_REQUIRE_ALL_TESTS (as CI does): then a missing tool is an error.
function(seriesfilters_tests_left_out what why)
  if(DEFINED ENV{SERIESFILTERS_REQUIRE_ALL_TESTS})
    message(FATAL_ERROR "${what} need ${why}")
  endif()
  message(STATUS "${what} left out: ${why} not found")
endfunction()
