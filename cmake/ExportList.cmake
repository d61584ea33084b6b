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

# Writes the GNU linker's version script (the dynamic symbol table: the exports and nothing else)
# and the Windows module-definition file (undecorated names at their ordinals) for <library_file>,
# the DLL's file name, into <directory>.
function(seriesfilters_write_export_tables directory library_file)
  seriesfilters_read_export_list(names)
  set(map "/* Generated from src/export_list.h: the exports and nothing else. */\n{\n  global:\n")
  set(def "; Generated from src/export_list.h: the exports, undecorated, at their frozen ordinals.\n")
  string(APPEND def "LIBRARY ${library_file}\nEXPORTS\n")
  set(ordinal 1)
  foreach(name IN LISTS names)
    string(APPEND map "    ${name};\n")
    string(APPEND def "  ${name} @${ordinal}\n")
    math(EXPR ordinal "${ordinal} + 1")
  endforeach()
  string(APPEND map "  local:\n    *;\n};\n")
  file(GENERATE OUTPUT ${directory}/seriesfilters.map CONTENT "${map}")
  file(GENERATE OUTPUT ${directory}/seriesfilters.def CONTENT "${def}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SERIESFILTERS_EXPORT_LIST_FILE})
endfunction()
