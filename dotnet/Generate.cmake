# Writes the C# sources made from the catalogue of the exports: for each template
# <name>.g.cs.in in TEMPLATES, <name>.g.cs in OUTPUT, whose lines between "@begin export@" and
# "@end export@" are repeated once per export, in ordinal order, with the export's values. Lines
# between "@begin linear@" and "@end linear@" within it are kept for the linear exports only.
#
#   cmake -DCATALOGUE=src/catalogue.json -DTEMPLATES=dotnet/templates -DOUTPUT=dir -P Generate.cmake
#
# The values of an export's block (an @NAME@ in the template is replaced by the value of NAME):
#   NAME            the export's name, which the method and the stream class take
#   PARAMETERS      the C# parameters, as declared (int hpPeriod, int lpPeriod)
#   ARGUMENTS       the same as arguments (hpPeriod, lpPeriod)
#   CREF            their types, for a cref after the series (int, int)
#   SUMMARY         the catalogue's summary, escaped for XML
#   PARAMETER_DOCS  a <param> line or more per parameter, from the catalogue
#   UNWRITTEN_NEW   what the returning form holds where nothing is written
#   UNWRITTEN_INTO  what the caller's array holds there
#   UNWRITTEN_STREAM  the bars without a value, for the stream class
#   UNWRITTEN_KIND  the member of the enum Unwritten (Filters.cs) for them (None, First, ...)
#   PROPERTIES      the stream's properties, one per parameter (int HpPeriod { get; })
#   ASSIGNMENTS     their assignments in the constructor
#   DESCRIPTION     the expression of the stream's parameters as text ("period=" + Text(Period))
#   PROPERTY_ARGUMENTS  the stream's properties as arguments (HpPeriod, LpPeriod)
#   IMPORT_ARRAYS   a bank initialiser's arrays, as imported (ref int hpPeriods, ref int lpPeriods)
# and for the bank class, whose parameters are arrays named in the plural, one value per symbol:
#   PLURAL_PARAMETERS  as declared (int[] hpPeriods, int[] lpPeriods)
#   PLURAL_NAMES    as arguments (hpPeriods, lpPeriods), which the bank's fields are named too
#   PLURAL_STRINGS  as strings ("hpPeriods", "lpPeriods"); FIRST_PLURAL_STRING the first of them
#   PLURAL_PARAMETER_DOCS  a <param> line or more per array
#   BANK_FIELDS, BANK_ASSIGNMENTS, BANK_PROPERTIES  the arrays kept, copied in, and read back
#   INIT_ARRAYS     the fields passed to the initialiser (ref hpPeriods[0], ref lpPeriods[0])
#   FILLED_ARRAYS   the arrays of one value for all (Filled(Checked(symbols, hpPeriod, lpPeriod),
#                   hpPeriod), Filled(symbols, lpPeriod)): the first checks the count and the values
#   SYMBOL_ARGUMENTS  a symbol's parameters (hpPeriods[symbol], lpPeriods[symbol])
#   ADOPTIONS       a stream's parameters taken as a symbol's
# and for the checks of the parameters against the catalogue's domains (Domain in Filters.cs):
#   CHECKS          a Domain.Check line per parameter (Domain.Check("period", period, 1, null);)
#   PLURAL_CHECKS   the same on the bank's arrays, element by element
#   DOMAIN_EXCEPTION, PLURAL_DOMAIN_EXCEPTION  the <exception> doc element that says which values
#                   are refused, for the parameters and for the arrays (empty where none is)
# The lines of doc text are wrapped at 100 columns.
cmake_minimum_required(VERSION 3.25)

foreach(variable CATALOGUE TEMPLATES OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "Generate.cmake: -D${variable}=... is required")
  endif()
endforeach()

# The identifiers that C# reserves, which a parameter's name takes with an @ in front.
set(csharp_keywords
  abstract as base bool break byte case catch char checked class const continue decimal default
  delegate do double else enum event explicit extern false finally fixed float for foreach goto if
  implicit in int interface internal is lock long namespace new null object operator out override
  params private protected public readonly ref return sbyte sealed short sizeof stackalloc static
  string struct switch this throw true try typeof uint ulong unchecked unsafe ushort using virtual
  void volatile while)
# The names that the generated code uses itself, beside the parameters (and their plurals).
set(reserved_parameters input output count rounded stream status error nan first response
    tolerance bars cyclePeriods symbol symbols bank bytes other present values)
# The members of the stream and bank base classes, which a parameter's property must not hide.
set(reserved_properties Bars Update Peek UpdateMany Clone State Parameters ToString NanPolicy Reset
    Save Restore Initialise Description Symbols GetStream SetStream Dispose Open Enter Leave
    NewStream Adopt WithPolicy)

macro(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${CATALOGUE}: ${text}")
endmacro()

# Escapes text for an XML doc comment.
function(xml_escape out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Wraps text (already XML) into doc comment lines that begin with prefix and stay within 100
# columns. Words are never broken, and no CMake list is used: the text may hold semicolons and
# brackets.
function(doc_lines out prefix text)
  string(LENGTH "${prefix}" prefix_length)
  math(EXPR width "100 - ${prefix_length}")
  string(REGEX REPLACE "[ \n]+" " " text "${text}")
  string(STRIP "${text}" text)
  set(lines "")
  set(line "")
  while(NOT text STREQUAL "")
    string(FIND "${text}" " " space)
    if(space EQUAL -1)
      set(word "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${space} word)
      math(EXPR rest "${space} + 1")
      string(SUBSTRING "${text}" ${rest} -1 text)
    endif()
    string(LENGTH "${line} ${word}" candidate)
    if(line STREQUAL "")
      set(line "${word}")
    elseif(candidate GREATER width)
      string(APPEND lines "${prefix}${line}\n")
      set(line "${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endwhile()
  if(NOT line STREQUAL "")
    string(APPEND lines "${prefix}${line}\n")
  endif()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Doc comment lines of an element: <tag>text</tag>, on one line when it fits.
function(doc_element out indent tag attributes text)
  set(open "<${tag}${attributes}>")
  set(one_line "${indent}/// ${open}${text}</${tag}>")
  string(LENGTH "${one_line}" length)
  if(length LESS_EQUAL 100)
    set(${out} "${one_line}\n" PARENT_SCOPE)
  else()
    doc_lines(body "${indent}/// " "${open}${text}</${tag}>")
    set(${out} "${body}" PARENT_SCOPE)
  endif()
endfunction()

# The block without the lines between "@begin NAME@" and "@end NAME@" (and the marker lines) when
# keep is false; with them, less the marker lines, when it is true.
function(conditional_lines out text marker keep)
  while(TRUE)
    string(FIND "${text}" "@begin ${marker}@\n" begin)
    if(begin EQUAL -1)
      break()
    endif()
    string(FIND "${text}" "@end ${marker}@\n" end)
    if(end LESS begin)
      message(FATAL_ERROR "@begin ${marker}@ without @end ${marker}@")
    endif()
    string(SUBSTRING "${text}" 0 ${begin} head)
    without_last_line(head "${head}")
    string(LENGTH "@begin ${marker}@\n" begin_length)
    math(EXPR inner_start "${begin} + ${begin_length}")
    math(EXPR inner_length "${end} - ${inner_start}")
    string(SUBSTRING "${text}" ${inner_start} ${inner_length} inner)
    without_last_line(inner "${inner}")
    string(LENGTH "@end ${marker}@\n" end_length)
    math(EXPR tail_start "${end} + ${end_length}")
    string(SUBSTRING "${text}" ${tail_start} -1 tail)
    if(keep)
      set(text "${head}${inner}${tail}")
    else()
      set(text "${head}${tail}")
    endif()
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Text up to its last newline: without the start of the line a marker stands on.
function(without_last_line out text)
  string(FIND "${text}" "\n" newline REVERSE)
  math(EXPR length "${newline} + 1")
  string(SUBSTRING "${text}" 0 ${length} text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ ${CATALOGUE} catalogue)
string(JSON export_count LENGTH "${catalogue}" filters)
math(EXPR last_export "${export_count} - 1")

# What each kind of unwritten elements means for each form.
set(unwritten_new_none "Every element is written.")
set(unwritten_into_none "Every element of the series' length is written.")
set(unwritten_stream_none "Every bar has a value.")
set(unwritten_new_first
  "Element 0 is not written: it is NaN (0x7FC00000) in the returned array.")
set(unwritten_into_first
  "Element 0 is not written: it keeps what the array held (in place: the first bar).")
set(unwritten_stream_first "Bar 0 has no value: NaN (0x7FC00000).")
set(unwritten_new_all-when-scale-zero
  "The scale is the root mean square of the first 100 intermediate values (of all of them in a
   shorter series). When it is zero (a constant series, for one) nothing is written and every
   element is NaN (0x7FC00000).")
set(unwritten_into_all-when-scale-zero
  "The scale is the root mean square of the first 100 intermediate values (of all of them in a
   shorter series). When it is zero nothing is written, and the array keeps what it held.")
set(unwritten_stream_all-when-scale-zero
  "On the bars so far: bar k &lt; 99 is scaled by the intermediate values of bars 0 to k, every
   later bar by those of bars 0 to 99, so that the first 99 values may differ from a whole-series
   call on a longer history. NaN (0x7FC00000) while the scale is zero.")

set(unwritten_kind_none None)
set(unwritten_kind_first First)
set(unwritten_kind_all-when-scale-zero AllWhenScaleZero)

set(csharp_type_int32 int)
set(csharp_type_float32 float)

# A parameter's bound from its domain in the catalogue, as a C# literal of its type (null when
# unbounded), and as doc text. An int32 bound must be an integer that fits.
function(domain_bound literal text name type position)
  string(JSON kind ERROR_VARIABLE error TYPE "${domain}" ${position})
  if(error)
    fail("${NAME}: parameter ${name} has no domain [low, high]")
  endif()
  if(kind STREQUAL "NULL")
    set(${literal} null PARENT_SCOPE)
    set(${text} "" PARENT_SCOPE)
    return()
  endif()
  string(JSON value GET "${domain}" ${position})
  if(NOT kind STREQUAL "NUMBER")
    fail("${NAME}: the domain of ${name} has a bound that is not a number: ${value}")
  endif()
  if(type STREQUAL "int32")
    if(NOT value MATCHES "^-?[0-9]+$" OR value LESS -2147483648 OR value GREATER 2147483647)
      fail("${NAME}: the domain of ${name} has a bound that is not an int32: ${value}")
    endif()
    set(${literal} "${value}" PARENT_SCOPE)
  else()
    set(${literal} "${value}f" PARENT_SCOPE)
  endif()
  set(${text} "${value}" PARENT_SCOPE)
endfunction()

# Joins phrases as "a, b, or c".
function(join_alternatives out)
  list(LENGTH ARGN count)
  if(count EQUAL 0)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  list(POP_BACK ARGN last)
  if(count EQUAL 1)
    set(${out} "${last}" PARENT_SCOPE)
  elseif(count EQUAL 2)
    set(${out} "${ARGN} or ${last}" PARENT_SCOPE)
  else()
    string(JOIN ", " first ${ARGN})
    set(${out} "${first}, or ${last}" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB templates ${TEMPLATES}/*.g.cs.in)
if(NOT templates)
  message(FATAL_ERROR "Generate.cmake: no template *.g.cs.in in ${TEMPLATES}")
endif()

foreach(template IN LISTS templates)
  file(READ ${template} text)
  string(FIND "${text}" "@begin export@\n" begin)
  string(FIND "${text}" "@end export@\n" end)
  if(begin EQUAL -1 OR end LESS begin)
    message(FATAL_ERROR "${template}: no block between @begin export@ and @end export@ lines")
  endif()
  # The template without the marker lines: head, block, tail.
  string(SUBSTRING "${text}" 0 ${begin} head)
  without_last_line(head "${head}")
  math(EXPR block_start "${begin} + 15")
  math(EXPR block_length "${end} - ${block_start}")
  string(SUBSTRING "${text}" ${block_start} ${block_length} block)
  without_last_line(block "${block}")
  math(EXPR tail_start "${end} + 13")
  string(SUBSTRING "${text}" ${tail_start} -1 tail)

  set(blocks "")
  foreach(i RANGE ${last_export})
    string(JSON NAME GET "${catalogue}" filters ${i} name)
    string(JSON summary GET "${catalogue}" filters ${i} summary)
    string(JSON unwritten GET "${catalogue}" filters ${i} unwritten)
    if(NOT DEFINED unwritten_new_${unwritten})
      fail("${NAME}: no text for unwritten '${unwritten}'")
    endif()
    xml_escape(SUMMARY "${summary}")
    set(UNWRITTEN_KIND "${unwritten_kind_${unwritten}}")
    set(UNWRITTEN_NEW "${unwritten_new_${unwritten}}")
    set(UNWRITTEN_INTO "${unwritten_into_${unwritten}}")
    set(UNWRITTEN_STREAM "${unwritten_stream_${unwritten}}")
    foreach(form NEW INTO STREAM)
      string(REGEX REPLACE "[ \n]+" " " UNWRITTEN_${form} "${UNWRITTEN_${form}}")
    endforeach()

    set(declared "")
    set(passed "")
    set(types "")
    set(PARAMETER_DOCS "")
    set(PROPERTIES "")
    set(ASSIGNMENTS "")
    set(described "")
    set(property_arguments "")
    set(import_arrays "")
    set(plural_declared "")
    set(plural_names "")
    set(plural_strings "")
    set(PLURAL_PARAMETER_DOCS "")
    set(BANK_FIELDS "")
    set(BANK_ASSIGNMENTS "")
    set(BANK_PROPERTIES "")
    set(init_arrays "")
    set(filled_arrays "")
    set(CHECKS "")
    set(PLURAL_CHECKS "")
    set(refused "")
    set(plural_refused "")
    set(symbol_arguments "")
    set(ADOPTIONS "")
    string(JSON linear GET "${catalogue}" filters ${i} linear)
    string(JSON parameter_count LENGTH "${catalogue}" filters ${i} parameters)
    math(EXPR last_parameter "${parameter_count} - 1")
    foreach(p RANGE ${last_parameter})
      string(JSON name GET "${catalogue}" filters ${i} parameters ${p} name)
      string(JSON type GET "${catalogue}" filters ${i} parameters ${p} type)
      string(JSON parameter_summary GET "${catalogue}" filters ${i} parameters ${p} summary)
      string(JSON typical GET "${catalogue}" filters ${i} parameters ${p} typical)
      set(plural "${name}s")
      if(name IN_LIST reserved_parameters OR plural IN_LIST reserved_parameters)
        fail("${NAME}: the C# binding cannot take a parameter named '${name}'")
      endif()
      set(csharp_type "${csharp_type_${type}}")
      if(csharp_type STREQUAL "")
        fail("${NAME}: parameter ${name} has a type the C# binding does not know: ${type}")
      endif()
      set(identifier ${name})
      if(name IN_LIST csharp_keywords)
        set(identifier "@${name}")
      endif()
      string(SUBSTRING "${name}" 0 1 first)
      string(SUBSTRING "${name}" 1 -1 rest)
      string(TOUPPER "${first}" first)
      set(property "${first}${rest}")
      if(property IN_LIST reserved_properties OR "${property}s" IN_LIST reserved_properties)
        fail("${NAME}: parameter ${name} would hide a stream's or bank's member ${property}")
      endif()
      set(plural_identifier ${plural})
      if(plural IN_LIST csharp_keywords)
        set(plural_identifier "@${plural}")
      endif()

      # The settling and response methods' check of the parameter's domain (null: unbounded).

      list(APPEND declared "${csharp_type} ${identifier}")
      list(APPEND passed "${identifier}")
      list(APPEND types "${csharp_type}")
      xml_escape(parameter_summary "${parameter_summary}")
      if(NOT parameter_summary MATCHES "[Tt]ypically")
        string(APPEND parameter_summary " Typical value: ${typical}.")
      endif()
      doc_element(doc "        " param " name=\"${name}\"" "${parameter_summary}")
      string(APPEND PARAMETER_DOCS "${doc}")
      doc_element(doc "        " summary "" "${parameter_summary}")
      string(APPEND PROPERTIES
        "\n${doc}        public ${csharp_type} ${property} { get; private set; }\n")
      string(APPEND ASSIGNMENTS "            ${property} = ${identifier};\n")
      list(APPEND property_arguments "${property}")
      list(APPEND import_arrays "ref ${csharp_type} ${plural_identifier}")
      list(APPEND plural_declared "${csharp_type}[] ${plural_identifier}")
      list(APPEND plural_names "${plural_identifier}")
      list(APPEND plural_strings "\"${plural}\"")
      doc_element(doc "        " param " name=\"${plural}\""
                  "One value per symbol. ${parameter_summary}")
      string(APPEND PLURAL_PARAMETER_DOCS "${doc}")
      string(APPEND BANK_FIELDS "        private readonly ${csharp_type}[] ${plural_identifier};\n")
      string(APPEND BANK_ASSIGNMENTS
        "            this.${plural_identifier} = (${csharp_type}[])${plural_identifier}.Clone();\n")
      doc_element(doc "        " summary "" "Each symbol's ${name}. ${parameter_summary}")
      string(APPEND BANK_PROPERTIES "\n${doc}        public IReadOnlyList<${csharp_type}> ${property}s\n"
        "        {\n            get { return new ReadOnlyCollection<${csharp_type}>(${plural_identifier}); }\n"
        "        }\n")
      list(APPEND init_arrays "ref ${plural_identifier}[0]")
      list(APPEND filled_arrays "${identifier}")
      string(JSON domain ERROR_VARIABLE error GET "${catalogue}" filters ${i} parameters ${p} domain)
      if(error)
        fail("${NAME}: parameter ${name} has no domain [low, high]")
      endif()
      domain_bound(low low_text ${name} ${type} 0)
      domain_bound(high high_text ${name} ${type} 1)
      string(APPEND CHECKS "            Domain.Check(\"${name}\", ${identifier}, ${low}, ${high});\n")
      string(APPEND PLURAL_CHECKS
        "            Domain.Check(\"${plural}\", ${plural_identifier}, ${low}, ${high});\n")
      # What is refused, for the docs: "is below 1", "is NaN or outside 0 to 1".
      if(NOT low_text STREQUAL "" AND NOT high_text STREQUAL "")
        set(range "outside ${low_text} to ${high_text}")
      elseif(NOT low_text STREQUAL "")
        set(range "below ${low_text}")
      elseif(NOT high_text STREQUAL "")
        set(range "above ${high_text}")
      else()
        set(range "")
      endif()
      if(type STREQUAL "float32" AND NOT (low_text STREQUAL "" OR high_text STREQUAL ""))
        set(range "NaN or ${range}")
      elseif(type STREQUAL "float32" AND range STREQUAL "")
        set(range "NaN or infinite")
      elseif(type STREQUAL "float32")
        set(range "NaN, infinite or ${range}")
      endif()
      if(NOT range STREQUAL "")
        list(APPEND refused "<paramref name=\"${name}\"/> is ${range}")
        list(APPEND plural_refused "an element of <paramref name=\"${plural}\"/> is ${range}")
      endif()
      list(APPEND symbol_arguments "${plural_identifier}[symbol]")
      string(APPEND ADOPTIONS "            ${plural_identifier}[symbol] = stream.${property};\n")
      if(described STREQUAL "")
        string(APPEND described "\"${name}=\" + Text(${property})")
      else()
        string(APPEND described " + \", ${name}=\" + Text(${property})")
      endif()
    endforeach()
    string(JOIN ", " PARAMETERS ${declared})
    string(JOIN ", " ARGUMENTS ${passed})
    string(JOIN ", " CREF ${types})
    string(REGEX REPLACE "\n$" "" PARAMETER_DOCS "${PARAMETER_DOCS}")
    string(REGEX REPLACE "\n$" "" ASSIGNMENTS "${ASSIGNMENTS}")
    set(DESCRIPTION "${described}")
    string(JOIN ", " PROPERTY_ARGUMENTS ${property_arguments})
    string(JOIN ", " IMPORT_ARRAYS ${import_arrays})
    string(JOIN ", " PLURAL_PARAMETERS ${plural_declared})
    string(JOIN ", " PLURAL_NAMES ${plural_names})
    string(JOIN ", " PLURAL_STRINGS ${plural_strings})
    list(GET plural_strings 0 FIRST_PLURAL_STRING)
    string(JOIN ", " INIT_ARRAYS ${init_arrays})
    # The first array checks the count and every parameter, before any array is made.
    list(POP_FRONT filled_arrays first_filled)
    set(FILLED_ARRAYS "Filled(Checked(symbols, ${ARGUMENTS}), ${first_filled})")
    foreach(filled IN LISTS filled_arrays)
      string(APPEND FILLED_ARRAYS ",\n                   Filled(symbols, ${filled})")
    endforeach()
    set(DOMAIN_EXCEPTION "")
    set(PLURAL_DOMAIN_EXCEPTION "")
    if(refused)
      join_alternatives(text ${refused})
      set(DOMAIN_EXCEPTION "<exception cref=\"ArgumentOutOfRangeException\">${text}.</exception>")
      join_alternatives(text ${plural_refused})
      string(SUBSTRING "${text}" 0 1 first)
      string(SUBSTRING "${text}" 1 -1 rest)
      string(TOUPPER "${first}" first)
      set(PLURAL_DOMAIN_EXCEPTION
          "<exception cref=\"ArgumentOutOfRangeException\">${first}${rest}.</exception>")
    endif()
    string(JOIN ", " SYMBOL_ARGUMENTS ${symbol_arguments})
    foreach(lines PLURAL_PARAMETER_DOCS BANK_FIELDS BANK_ASSIGNMENTS ADOPTIONS CHECKS PLURAL_CHECKS)
      string(REGEX REPLACE "\n$" "" ${lines} "${${lines}}")
    endforeach()
    if(linear)
      set(is_linear TRUE)
    else()
      set(is_linear FALSE)
    endif()
    conditional_lines(export_block "${block}" linear ${is_linear})

    # A doc comment line with values in it is wrapped. Line by line without a CMake list, since
    # C# lines hold semicolons.
    set(expanded "")
    set(rest "${export_block}")
    while(NOT rest STREQUAL "")
      string(FIND "${rest}" "\n" newline)
      if(newline EQUAL -1)
        string(APPEND rest "\n")
        string(LENGTH "${rest}" newline)
        math(EXPR newline "${newline} - 1")
      endif()
      math(EXPR after "${newline} + 1")
      string(SUBSTRING "${rest}" 0 ${after} line)
      string(SUBSTRING "${rest}" ${after} -1 rest)
      if(line MATCHES "^( *)/// (.*@[A-Z_]+@.*)\n$")
        set(indent "${CMAKE_MATCH_1}")
        string(CONFIGURE "${CMAKE_MATCH_2}" doc @ONLY)
        doc_lines(doc "${indent}/// " "${doc}")
        string(APPEND expanded "${doc}")
      else()
        string(APPEND expanded "${line}")
      endif()
    endwhile()
    string(CONFIGURE "${expanded}" expanded @ONLY)
    string(APPEND blocks "${expanded}")
  endforeach()

  # Written only when it changes, so that nothing is rebuilt for nothing.
  get_filename_component(name ${template} NAME)
  string(REGEX REPLACE "\\.in$" "" name "${name}")
  set(content "// Generated from src/catalogue.json by dotnet/Generate.cmake: do not edit.\n")
  string(APPEND content "// The template is dotnet/templates/${name}.in.\n${head}${blocks}${tail}")
  set(previous "")
  if(EXISTS ${OUTPUT}/${name})
    file(READ ${OUTPUT}/${name} previous)
  endif()
  if(NOT previous STREQUAL content)
    file(WRITE ${OUTPUT}/${name} "${content}")
  endif()
endforeach()
