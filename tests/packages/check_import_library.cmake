# Checks an import library of the Windows SDK: an archive whose members name DLL (dlltool
# --identify) and define, for exactly the functions of KIND, the symbol a caller links against
# (PREFIX and the name: PREFIX is "_" on 32-bit x86) and its import pointer (__imp_ before that).
# Usage: cmake -DNM=<nm> -DDLLTOOL=<dlltool> -DLIBRARY=<file> -DDLL=<name>.dll
#              -DKIND=exports|companion -DPREFIX=<prefix> -P check_import_library.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Catalogue.cmake)
if(KIND STREQUAL "exports")
  seriesfilters_read_export_list(names)
elseif(KIND STREQUAL "companion")
  seriesfilters_companion_names(names)
else()
  message(FATAL_ERROR "KIND must be exports or companion")
endif()
get_filename_component(file ${LIBRARY} NAME)

file(READ ${LIBRARY} magic LIMIT 8 HEX)
if(NOT magic STREQUAL "213c617263683e0a")  # "!<arch>\n"
  message(FATAL_ERROR "${file} is not an archive")
endif()
execute_process(COMMAND ${DLLTOOL} --identify ${LIBRARY} OUTPUT_VARIABLE identified
                RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR NOT identified STREQUAL DLL)
  message(FATAL_ERROR "${file} imports from '${identified}', expected ${DLL}")
endif()

execute_process(COMMAND ${NM} ${LIBRARY} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} ${file} failed")
endif()
string(REGEX MATCHALL "[0-9a-fA-F]+ [TI] [^\n]+" defined "${listing}")
set(pointers)
set(thunks)
foreach(line IN LISTS defined)
  string(REGEX REPLACE "^[0-9a-fA-F]+ [TI] " "" symbol "${line}")
  if(symbol MATCHES "^__imp_${PREFIX}(.+)$")
    list(APPEND pointers ${CMAKE_MATCH_1})
  elseif(symbol MATCHES "^${PREFIX}([A-Za-z][A-Za-z0-9]*)$")
    list(APPEND thunks ${CMAKE_MATCH_1})
  endif()
endforeach()
list(SORT pointers)
list(REMOVE_DUPLICATES thunks)
list(SORT thunks)
set(expected ${names})
list(SORT expected)
if(NOT pointers STREQUAL expected)
  message(FATAL_ERROR "${file} imports differ from ${DLL}'s functions\n"
                      "  expected: ${expected}\n  found:    ${pointers}")
endif()
if(NOT thunks STREQUAL expected)
  message(FATAL_ERROR "${file}: the symbols callers link against differ\n"
                      "  expected: ${expected}\n  found:    ${thunks}")
endif()
list(LENGTH names count)
message(STATUS "${file}: ${count} functions of ${DLL}")
