# Every C snippet of the README, compiled and run as a test, so that what a newcomer copies works.
# Snippets that include <windows.h> are built by the Windows cross build and run under Wine;
# the others by the native build, those that include <dlfcn.h> loading the library at run time.
# The Python snippets run from the project's root, with the Python and the environment that
# seriesfilters_readme_python_snippet_tests is given.
include_guard(GLOBAL)

# Writes each snippet of the README fenced as ```<language>, in order, to
# <directory>/<stem><n><extension>, n from 1, and sets <out> to the list of the files. The
# snippets are found by position and never pass through a CMake list: C code is full of
# semicolons. DOCUMENT <file> reads another Markdown file instead of the README. Also used by
# dotnet/ for the C# snippets of the README and of dotnet/README.md.
function(seriesfilters_readme_snippet_files language directory stem extension out)
  cmake_parse_arguments(PARSE_ARGV 5 snippet "" "DOCUMENT" "")
  set(readme ${PROJECT_SOURCE_DIR}/README.md)
  if(snippet_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "seriesfilters_readme_snippet_files: unknown arguments "
                        "${snippet_UNPARSED_ARGUMENTS}")
  endif()
  if(snippet_DOCUMENT)
    set(readme ${snippet_DOCUMENT})
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme})
  file(READ ${readme} text)
  set(fence "```${language}\n")
  string(LENGTH "${fence}" fence_length)
  set(files)
  set(number 0)
  while(TRUE)
    string(FIND "${text}" "${fence}" start)
    if(start EQUAL -1)
      break()
    endif()
    math(EXPR start "${start} + ${fence_length}")
    string(SUBSTRING "${text}" ${start} -1 text)
    string(FIND "${text}" "```" length)
    string(SUBSTRING "${text}" 0 ${length} source)
    string(SUBSTRING "${text}" ${length} -1 text)
    math(EXPR number "${number} + 1")
    set(file ${directory}/${stem}${number}${extension})
    file(CONFIGURE OUTPUT ${file} CONTENT "${source}" @ONLY)
    list(APPEND files ${file})
  endwhile()
  if(number EQUAL 0)
    message(FATAL_ERROR "no ```${language} snippet found in ${readme}")
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# ARGN: further environment settings for the tests (name=value).
function(seriesfilters_readme_snippet_tests)
  seriesfilters_readme_snippet_files(c ${PROJECT_BINARY_DIR}/readme readme_snippet_ .c snippets)
  foreach(snippet IN LISTS snippets)
    get_filename_component(name ${snippet} NAME_WE)
    string(REPLACE "readme_snippet_" "" number ${name})
    file(READ ${snippet} source)
    string(FIND "${source}" "<windows.h>" windows_only)
    string(FIND "${source}" "<dlfcn.h>" loads_library)
    if(WIN32 AND windows_only EQUAL -1 AND NOT loads_library EQUAL -1)
      continue()  # a POSIX host
    elseif(NOT WIN32 AND NOT windows_only EQUAL -1)
      continue()
    endif()
    add_executable(${name} ${snippet})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/include)
    string(REGEX MATCH "seriesfilters_(stream|many)\\.h" uses_companion "${source}")
    if(uses_companion)
      target_link_libraries(${name} PRIVATE seriesfilters_ext seriesfilters)
    elseif(loads_library EQUAL -1 AND windows_only EQUAL -1)
      target_link_libraries(${name} PRIVATE seriesfilters)
    else()
      target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
      add_dependencies(${name} seriesfilters)
      # dlsym and GetProcAddress results become function pointers, which POSIX and Windows
      # guarantee and ISO C does not.
      target_compile_options(${name} PRIVATE -Wno-pedantic)
    endif()
    if(WIN32)
      target_link_options(${name} PRIVATE -static)
    endif()
    add_test(NAME readme.CSnippet${number} COMMAND ${name}
             WORKING_DIRECTORY $<TARGET_FILE_DIR:seriesfilters>)
    set_tests_properties(readme.CSnippet${number} PROPERTIES
      ENVIRONMENT "LD_LIBRARY_PATH=$<TARGET_FILE_DIR:seriesfilters>;${ARGN}")
  endforeach()
endfunction()

# Each Python snippet of the README, run by <python> from the project's root with the package
# that <python> imports; with DOCUMENT <file> (a page of docs/), each snippet of that page instead,
# in a fresh directory of its own that has the project's data/ beside it, so that the files a
# recipe writes stay there. FIXTURES: the test fixtures that set that up; ENVIRONMENT: name=value
# settings for the tests. Snippets of the polars plugin are left to its own test.
function(seriesfilters_readme_python_snippet_tests python)
  cmake_parse_arguments(PARSE_ARGV 1 snippet "" "DOCUMENT" "FIXTURES;ENVIRONMENT")
  if(snippet_DOCUMENT)
    file(RELATIVE_PATH page ${PROJECT_SOURCE_DIR} ${snippet_DOCUMENT})
    string(REGEX REPLACE "\\.md$" "" page "${page}")
    string(REPLACE "/" "." page "${page}")  # docs/python.md: docs.python
    seriesfilters_readme_snippet_files(python ${PROJECT_BINARY_DIR}/docs ${page}_snippet_ .py
                                       snippets DOCUMENT ${snippet_DOCUMENT})
    set(prefix ${page}.PythonSnippet)
  else()
    seriesfilters_readme_snippet_files(python ${PROJECT_BINARY_DIR}/readme readme_snippet_ .py
                                       snippets)
    set(prefix readme.PythonSnippet)
  endif()
  set(number 0)
  foreach(file IN LISTS snippets)
    math(EXPR number "${number} + 1")
    # The polars plugin's snippets need its wheel: polars/ runs them (polars.readme).
    file(READ ${file} source)
    if(source MATCHES "import seriesfilters_polars")
      continue()
    endif()
    if(snippet_DOCUMENT)
      set(scratch ${PROJECT_BINARY_DIR}/docs/${page}_snippet_${number}.run)
      set(run "rm -rf \"$1\" && mkdir -p \"$1\" && ln -s \"$2/data\" \"$1/data\" && cd \"$1\"")
      add_test(NAME ${prefix}${number}
               COMMAND sh -c "${run} && exec \"$3\" \"$4\"" snippet ${scratch} ${PROJECT_SOURCE_DIR}
                       ${python} ${file})
    else()
      add_test(NAME ${prefix}${number} COMMAND ${python} ${file}
               WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    endif()
    set_tests_properties(${prefix}${number} PROPERTIES
      ENVIRONMENT "${snippet_ENVIRONMENT}" FIXTURES_REQUIRED "${snippet_FIXTURES}")
  endforeach()
endfunction()
