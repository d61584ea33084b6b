# Reads the export list (src/export_list.h) for the build and for the check scripts, and writes the
# linker's export tables from it.
include_guard(GLOBAL)

set(SERIESFILTERS_EXPORT_LIST_FILE ${CMAKE_CURRENT_LIST_DIR}/../src/export_list.h)

# Sets <names_var> to the export names in ordinal order. The ordinals must run 1, 2, 3, ... down the
# list, since each entry's ordinal is frozen once released.
function(seriesfilters_read_export_list names_var)
  file(READ ${SERIESFILTERS_EXPORT_LIST_FILE} text)
  string(REGEX MATCHALL "\n *X\\([0-9]+, [A-Za-z0-9]+," entries "${text}")
  set(names)
  set(expected_ordinal 1)
  foreach(entry IN LISTS entries)
    string(REGEX MATCH "X\\(([0-9]+), ([A-Za-z0-9]+)," _ "${entry}")
    if(NOT CMAKE_MATCH_1 EQUAL expected_ordinal)
      message(FATAL_ERROR "export list: ${CMAKE_MATCH_2} has ordinal ${CMAKE_MATCH_1}, "
                          "expected ${expected_ordinal}")
    endif()
    list(APPEND names ${CMAKE_MATCH_2})
    math(EXPR expected_ordinal "${expected_ordinal} + 1")
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "no exports found in ${SERIESFILTERS_EXPORT_LIST_FILE}")
  endif()
  set(${names_var} ${names} PARENT_SCOPE)
endfunction()

# The companion library's functions: for every export, its initialiser (and other functions made
# from the export list, by suffix), and the functions that serve all of them.
set(SERIESFILTERS_COMPANION_SUFFIXES StreamInit Many)
set(SERIESFILTERS_COMPANION_FUNCTIONS
  SeriesFilterStreamBars SeriesFilterStreamPeek SeriesFilterStreamUpdate
  SeriesFilterStreamUpdateMany)

# Sets <names_var> to the companion library's function names, sorted.
function(seriesfilters_companion_names names_var)
  seriesfilters_read_export_list(exports)
  set(names ${SERIESFILTERS_COMPANION_FUNCTIONS})
  foreach(name IN LISTS exports)
    foreach(suffix IN LISTS SERIESFILTERS_COMPANION_SUFFIXES)
      list(APPEND names ${name}${suffix})
    endforeach()
  endforeach()
  list(SORT names)
  set(${names_var} ${names} PARENT_SCOPE)
endfunction()

# Writes <directory>/<library>.map, the GNU linker's version script (the dynamic symbol table: the
# named functions and nothing else), and <directory>/<library>.def, the Windows module-definition
# file for <library>.dll (undecorated names; with ORDINALS, each at its position in the list from 1).
function(seriesfilters_write_export_tables directory library)
  cmake_parse_arguments(PARSE_ARGV 2 table "ORDINALS" "" "NAMES")
  set(map "/* Generated from src/export_list.h. */\n{\n  global:\n")
  set(def "; Generated from src/export_list.h.\nLIBRARY ${library}.dll\nEXPORTS\n")
  set(ordinal 1)
  foreach(name IN LISTS table_NAMES)
    string(APPEND map "    ${name};\n")
    if(table_ORDINALS)
      string(APPEND def "  ${name} @${ordinal}\n")
    else()
      string(APPEND def "  ${name}\n")
    endif()
    math(EXPR ordinal "${ordinal} + 1")
  endforeach()
  string(APPEND map "  local:\n    *;\n};\n")
  file(GENERATE OUTPUT ${directory}/${library}.map CONTENT "${map}")
  file(GENERATE OUTPUT ${directory}/${library}.def CONTENT "${def}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SERIESFILTERS_EXPORT_LIST_FILE})
endfunction()
