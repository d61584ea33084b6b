# Finds the Python the package is built and tested with: $SERIESFILTERS_PYTHON_EXECUTABLE if set,
# else Debian's own /usr/bin/python3 (with python3-numpy), else the first python3 on the PATH.
# Sets SERIESFILTERS_PYTHON (the interpreter), SERIESFILTERS_PYTHON_INCLUDE_DIR and
# SERIESFILTERS_PYTHON_SUFFIX (the compiled module's file suffix: .abi3.so, for the stable ABI), and
# SERIESFILTERS_PYTHON_FOUND when the interpreter is CPython 3.10 or later with numpy and its
# headers for C extensions are installed (python3-dev).
include_guard(GLOBAL)

set(SERIESFILTERS_PYTHON_FOUND OFF)
set(candidates)
if(SERIESFILTERS_PYTHON_EXECUTABLE)
  list(APPEND candidates ${SERIESFILTERS_PYTHON_EXECUTABLE})
else()
  list(APPEND candidates /usr/bin/python3 python3)
endif()
foreach(candidate IN LISTS candidates)
  find_program(python_candidate NAMES ${candidate} NO_CACHE)
  if(NOT python_candidate)
    continue()
  endif()
  execute_process(
    COMMAND ${python_candidate} -c
            "import sys, sysconfig, numpy; assert sys.version_info >= (3, 10) and sys.implementation.name == 'cpython'; print(sysconfig.get_paths()['include'])"
    OUTPUT_VARIABLE python_config OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed
    ERROR_QUIET)
  if(failed)
    continue()
  endif()
  set(python_include ${python_config})
  if(EXISTS ${python_include}/Python.h)
    set(SERIESFILTERS_PYTHON ${python_candidate})
    set(SERIESFILTERS_PYTHON_INCLUDE_DIR ${python_include})
    set(SERIESFILTERS_PYTHON_SUFFIX .abi3.so)
    set(SERIESFILTERS_PYTHON_FOUND ON)
    break()
  endif()
endforeach()
