# Reads the catalogue of the exports (src/catalogue.json) for the build and for the check scripts,
# writes the C++ export list made from it, and writes the linker's export tables.
include_guard(GLOBAL)

set(SERIESFILTERS_CATALOGUE_FILE ${CMAKE_CURRENT_LIST_DIR}/../src/catalogue.json)
cmake_path(NORMAL_PATH SERIESFILTERS_CATALOGUE_FILE)

# The companion library's functions: for every export, one function per suffix, and the
# functions that serve all of them.
set(SERIESFILTERS_COMPANION_SUFFIXES
  StreamInit Many ManySkipNaN BankBytes BankInit SkipNaN SettlingBars Response)
set(SERIESFILTERS_COMPANION_FUNCTIONS
  SeriesFilterStreamBars SeriesFilterStreamNanPolicy SeriesFilterStreamPeek
  SeriesFilterStreamRestore SeriesFilterStreamSave SeriesFilterStreamSetNanPolicy
  SeriesFilterStreamStatusText SeriesFilterStreamUpdate SeriesFilterStreamUpdateMany
  SeriesFilterBankBars SeriesFilterBankGetStream SeriesFilterBankNanPolicy SeriesFilterBankPeek
  SeriesFilterBankReset SeriesFilterBankSetNanPolicy
  SeriesFilterBankRestore SeriesFilterBankSave SeriesFilterBankSavedBytes SeriesFilterBankSetStream
  SeriesFilterBankStatusText SeriesFilterBankSymbols SeriesFilterBankUpdate
  SeriesFiltersVersion SeriesFiltersVersionString)

# Reads one member of the catalogue (GET) or its length (LENGTH), failing with a message that names
# it.
macro(_seriesfilters_catalogue_get out)
  set(_catalogue_mode GET)
  set(_catalogue_member ${ARGN})
  if("${ARGV1}" STREQUAL "LENGTH")
    set(_catalogue_mode LENGTH)
    list(REMOVE_AT _catalogue_member 0)
  endif()
  string(JSON ${out} ERROR_VARIABLE _catalogue_error ${_catalogue_mode} "${_catalogue_text}"
         ${_catalogue_member})
  if(_catalogue_error)
    string(JOIN "." _catalogue_path ${_catalogue_member})
    message(FATAL_ERROR "src/catalogue.json: ${_catalogue_path}: ${_catalogue_error}")
  endif()
endmacro()

# Reads the catalogue into variables of the caller's scope:
#   SERIESFILTERS_EXPORT_NAMES                 the exports in ordinal order
#   SERIESFILTERS_<Name>_PARAMETERS            its parameter names, in the argument order
#   SERIESFILTERS_<Name>_TYPES                 their C types (int32_t or float)
#   SERIESFILTERS_<Name>_TYPICAL               their typical values
#   SERIESFILTERS_<Name>_UNWRITTEN             none, first or all-when-scale-zero
# The ordinals must run 1, 2, 3, ... down the list, since each entry's ordinal is frozen once
# released.
macro(seriesfilters_read_catalogue)
  file(READ ${SERIESFILTERS_CATALOGUE_FILE} _catalogue_text)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SERIESFILTERS_CATALOGUE_FILE})
  _seriesfilters_catalogue_get(_catalogue_count LENGTH filters)
  set(SERIESFILTERS_EXPORT_NAMES)
  math(EXPR _catalogue_last "${_catalogue_count} - 1")
  foreach(_catalogue_i RANGE ${_catalogue_last})
    _seriesfilters_catalogue_get(_catalogue_ordinal filters ${_catalogue_i} ordinal)
    _seriesfilters_catalogue_get(_catalogue_name filters ${_catalogue_i} name)
    math(EXPR _catalogue_expected "${_catalogue_i} + 1")
    if(NOT _catalogue_ordinal EQUAL _catalogue_expected)
      message(FATAL_ERROR "src/catalogue.json: ${_catalogue_name} has ordinal "
                          "${_catalogue_ordinal}, expected ${_catalogue_expected}")
    endif()
    if(NOT _catalogue_name MATCHES "^[A-Z][A-Za-z0-9]*$" OR
       _catalogue_name IN_LIST SERIESFILTERS_EXPORT_NAMES)
      message(FATAL_ERROR "src/catalogue.json: '${_catalogue_name}' is not a new CamelCase name")
    endif()
    list(APPEND SERIESFILTERS_EXPORT_NAMES ${_catalogue_name})
    _seriesfilters_catalogue_get(_catalogue_unwritten filters ${_catalogue_i} unwritten)
    if(NOT _catalogue_unwritten MATCHES "^(none|first|all-when-scale-zero)$")
      message(FATAL_ERROR "src/catalogue.json: ${_catalogue_name}: unwritten must be none, first "
                          "or all-when-scale-zero, not '${_catalogue_unwritten}'")
    endif()
    set(SERIESFILTERS_${_catalogue_name}_UNWRITTEN ${_catalogue_unwritten})
    set(SERIESFILTERS_${_catalogue_name}_PARAMETERS)
    set(SERIESFILTERS_${_catalogue_name}_TYPES)
    set(SERIESFILTERS_${_catalogue_name}_TYPICAL)
    _seriesfilters_catalogue_get(_catalogue_parameters LENGTH filters ${_catalogue_i} parameters)
    if(_catalogue_parameters LESS 1 OR _catalogue_parameters GREATER 4)
      message(FATAL_ERROR "src/catalogue.json: ${_catalogue_name} takes 1 to 4 parameters")
    endif()
    math(EXPR _catalogue_last_parameter "${_catalogue_parameters} - 1")
    foreach(_catalogue_p RANGE ${_catalogue_last_parameter})
      _seriesfilters_catalogue_get(_catalogue_value filters ${_catalogue_i} parameters
                                   ${_catalogue_p} name)
      if(NOT _catalogue_value MATCHES "^[a-z][A-Za-z0-9]*$")
        message(FATAL_ERROR "src/catalogue.json: ${_catalogue_name}: parameter "
                            "'${_catalogue_value}' is not a camelCase name")
      endif()
      list(APPEND SERIESFILTERS_${_catalogue_name}_PARAMETERS ${_catalogue_value})
      _seriesfilters_catalogue_get(_catalogue_value filters ${_catalogue_i} parameters
                                   ${_catalogue_p} type)
      if(_catalogue_value STREQUAL "int32")
        list(APPEND SERIESFILTERS_${_catalogue_name}_TYPES int32_t)
      elseif(_catalogue_value STREQUAL "float32")
        list(APPEND SERIESFILTERS_${_catalogue_name}_TYPES float)
      else()
        message(FATAL_ERROR "src/catalogue.json: ${_catalogue_name}: a parameter's type is "
                            "int32 or float32, not '${_catalogue_value}'")
      endif()
      _seriesfilters_catalogue_get(_catalogue_value filters ${_catalogue_i} parameters
                                   ${_catalogue_p} typical)
      list(APPEND SERIESFILTERS_${_catalogue_name}_TYPICAL ${_catalogue_value})
    endforeach()
  endforeach()
  if(NOT SERIESFILTERS_EXPORT_NAMES)
    message(FATAL_ERROR "src/catalogue.json lists no exports")
  endif()
endmacro()

# Sets <names_var> to the export names in ordinal order.
function(seriesfilters_read_export_list names_var)
  seriesfilters_read_catalogue()
  set(${names_var} ${SERIESFILTERS_EXPORT_NAMES} PARENT_SCOPE)
endfunction()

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

# Escapes a string for a C string literal.
function(_seriesfilters_c_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# Writes <directory>/export_list.h, the export list in C++: SERIESFILTERS_EXPORTS(X), which
# expands X(ordinal, Name, (Type, name)...) once per export, and kCatalogue, the catalogue's
# data for the C++ code (summaries, typical values, ranges, what each export leaves unwritten).
# Rewritten only when it changes, so that nothing is rebuilt for nothing.
function(seriesfilters_write_export_list directory)
  seriesfilters_read_catalogue()
  set(macro "")
  set(entries "")
  set(position 0)
  foreach(name IN LISTS SERIESFILTERS_EXPORT_NAMES)
    math(EXPR ordinal "${position} + 1")
    set(parameters "")
    set(described "")
    set(index 0)
    foreach(parameter IN LISTS SERIESFILTERS_${name}_PARAMETERS)
      list(GET SERIESFILTERS_${name}_TYPES ${index} type)
      string(APPEND parameters ", (${type}, ${parameter})")
      string(JSON typical GET "${_catalogue_text}" filters ${position} parameters ${index} typical)
      foreach(range domain sensible)
        string(JSON ${range}_low GET "${_catalogue_text}" filters ${position} parameters ${index}
               ${range} 0)
        string(JSON ${range}_high GET "${_catalogue_text}" filters ${position} parameters ${index}
               ${range} 1)
        if(${range}_low STREQUAL "")  # null
          set(${range}_low "-kUnbounded")
        endif()
        if(${range}_high STREQUAL "")
          set(${range}_high "kUnbounded")
        endif()
      endforeach()
      string(JSON summary GET "${_catalogue_text}" filters ${position} parameters ${index} summary)
      _seriesfilters_c_string(summary "${summary}")
      set(kind kPeriod)
      if(type STREQUAL "float")
        set(kind kFactor)
      endif()
      string(APPEND described
        "\n         {\"${parameter}\", ParameterKind::${kind}, ${typical}, ${domain_low}, ${domain_high},\n"
        "          ${sensible_low}, ${sensible_high},\n"
        "          ${summary}},")
      math(EXPR index "${index} + 1")
    endforeach()
    string(APPEND macro "  X(${ordinal}, ${name}${parameters}) \\\n")
    string(JSON summary GET "${_catalogue_text}" filters ${position} summary)
    string(JSON linear GET "${_catalogue_text}" filters ${position} linear)
    if(linear)
      set(linear true)
    else()
      set(linear false)
    endif()
    _seriesfilters_c_string(summary "${summary}")
    set(unwritten ${SERIESFILTERS_${name}_UNWRITTEN})
    if(unwritten STREQUAL "none")
      set(unwritten kNone)
    elseif(unwritten STREQUAL "first")
      set(unwritten kFirst)
    else()
      set(unwritten kAllWhenScaleZero)
    endif()
    math(EXPR position "${position} + 1")
    list(LENGTH SERIESFILTERS_${name}_PARAMETERS count)
    string(APPEND entries
      "    {${ordinal}, \"${name}\",\n     ${summary},\n"
      "     Unwritten::${unwritten}, ${linear}, ${count},\n     {${described}\n     }},\n")
  endforeach()
  string(REGEX REPLACE " \\\\\n$" "\n" macro "${macro}")
  # Every parameter name once, with its type, in the order of first use: a name means one thing.
  set(names_seen)
  set(names_macro "")
  foreach(name IN LISTS SERIESFILTERS_EXPORT_NAMES)
    set(index 0)
    foreach(parameter IN LISTS SERIESFILTERS_${name}_PARAMETERS)
      list(GET SERIESFILTERS_${name}_TYPES ${index} type)
      if(parameter IN_LIST names_seen)
        if(NOT type STREQUAL "${type_of_${parameter}}")
          message(FATAL_ERROR "src/catalogue.json: parameter ${parameter} is ${type} in ${name} "
                              "but ${type_of_${parameter}} elsewhere")
        endif()
      else()
        list(APPEND names_seen ${parameter})
        set(type_of_${parameter} ${type})
        string(APPEND names_macro "  X(${type}, ${parameter}) \\\n")
      endif()
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  string(REGEX REPLACE " \\\\\n$" "\n" names_macro "${names_macro}")
  set(header "// Generated from src/catalogue.json by cmake/Catalogue.cmake: do not edit.
// The export list in C++, for the code that every export needs (the C boundary, the companion
// library's functions, the tests, the tools). src/export_list_macros.h documents its use.
#pragma once

#include \"export_list_macros.h\"

// X(ordinal, Name, (Type, name)...) for every export, in ordinal order.
#define SERIESFILTERS_EXPORTS(X) \\
${macro}
// X(Type, name) for every parameter name of the exports, once.
#define SERIESFILTERS_PARAMETER_NAMES(X) \\
${names_macro}
namespace seriesfilters::catalogue {

inline constexpr Filter kFilters[] = {
${entries}};

inline constexpr int kFilterCount = sizeof kFilters / sizeof kFilters[0];

}  // namespace seriesfilters::catalogue
")
  file(CONFIGURE OUTPUT ${directory}/export_list.h CONTENT "${header}" @ONLY)
endfunction()

# Writes <directory>/<library>.map, the GNU linker's version script (the dynamic symbol table: the
# named functions and nothing else), and <directory>/<library>.def, the Windows module-definition
# file for <library>.dll (undecorated names; with ORDINALS, each at its position in the list from 1).
function(seriesfilters_write_export_tables directory library)
  cmake_parse_arguments(PARSE_ARGV 2 table "ORDINALS" "" "NAMES")
  set(map "/* Generated from src/catalogue.json. */\n{\n  global:\n")
  set(def "; Generated from src/catalogue.json.\nLIBRARY ${library}.dll\nEXPORTS\n")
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
endfunction()
