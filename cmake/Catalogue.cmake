# The catalogue of the exports for CMake code, and the linker's export tables made from it.
include_guard(GLOBAL)

set(SERIESFILTERS_CATALOGUE_FILE ${CMAKE_CURRENT_LIST_DIR}/../src/catalogue.json)
cmake_path(NORMAL_PATH SERIESFILTERS_CATALOGUE_FILE)

# The catalogue as tools/catalogue/expand.py writes it for CMake (src/generated/catalogue.cmake):
#   SERIESFILTERS_EXPORT_NAMES                 the exports, by name
#   SERIESFILTERS_COMPANION_NAMES              the companion library's functions, sorted
#   SERIESFILTERS_<Name>_ORDINAL               its frozen ordinal
#   SERIESFILTERS_<Name>_PARAMETERS            its parameter names, in the argument order
#   SERIESFILTERS_<Name>_TYPES                 their C types (int32_t or float)
#   SERIESFILTERS_<Name>_TYPICAL               their typical values
#   SERIESFILTERS_<Name>_UNWRITTEN             none, first or all-when-scale-zero
set(SERIESFILTERS_CATALOGUE_CMAKE ${CMAKE_CURRENT_LIST_DIR}/../src/generated/catalogue.cmake)
cmake_path(NORMAL_PATH SERIESFILTERS_CATALOGUE_CMAKE)

macro(seriesfilters_read_catalogue)
  include(${SERIESFILTERS_CATALOGUE_CMAKE})
endmacro()

# Sets <names_var> to the export names, by name.
function(seriesfilters_read_export_list names_var)
  seriesfilters_read_catalogue()
  set(${names_var} ${SERIESFILTERS_EXPORT_NAMES} PARENT_SCOPE)
endfunction()

# Sets <names_var> to the companion library's function names, sorted.
function(seriesfilters_companion_names names_var)
  seriesfilters_read_catalogue()
  set(${names_var} ${SERIESFILTERS_COMPANION_NAMES} PARENT_SCOPE)
endfunction()

# Writes <directory>/<library>.map, the GNU linker's version script (the dynamic symbol table: the
# named functions and nothing else), and <directory>/<library>.def, the Windows module-definition
# file for <library>.dll (undecorated names; with ORDINALS, each at its frozen ordinal).
function(seriesfilters_write_export_tables directory library)
  cmake_parse_arguments(PARSE_ARGV 2 table "ORDINALS" "" "NAMES")
  seriesfilters_read_catalogue()
  set(map "/* Generated from src/catalogue.json. */\n{\n  global:\n")
  set(def "; Generated from src/catalogue.json.\nLIBRARY ${library}.dll\nEXPORTS\n")
  foreach(name IN LISTS table_NAMES)
    string(APPEND map "    ${name};\n")
    if(table_ORDINALS)
      string(APPEND def "  ${name} @${SERIESFILTERS_${name}_ORDINAL}\n")
    else()
      string(APPEND def "  ${name}\n")
    endif()
  endforeach()
  string(APPEND map "  local:\n    *;\n};\n")
  file(GENERATE OUTPUT ${directory}/${library}.map CONTENT "${map}")
  file(GENERATE OUTPUT ${directory}/${library}.def CONTENT "${def}")
endfunction()
