# Fails unless the shared library's dynamic symbol table defines exactly the functions it should:
# the exports of the export list (KIND=exports) or the companion library's (KIND=companion).
# Usage: cmake -DNM=<nm> -DLIBRARY=<file> -DKIND=exports|companion -P check_exports.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/Catalogue.cmake)
if(KIND STREQUAL "exports")
  seriesfilters_read_export_list(expected)
elseif(KIND STREQUAL "companion")
  seriesfilters_companion_names(expected)
else()
  message(FATAL_ERROR "KIND must be exports or companion")
endif()
list(SORT expected)

execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()

string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(defined)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] ([^ @]+)")
    list(APPEND defined "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(SORT defined)
list(REMOVE_DUPLICATES defined)

if(NOT defined STREQUAL expected)
  message(FATAL_ERROR "exports differ\n  expected: ${expected}\n  defined:  ${defined}")
endif()
list(LENGTH defined count)
message(STATUS "exactly the ${count} functions: ${defined}")
