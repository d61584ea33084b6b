# The Python package's compiled module (seriesfilters._native, the Python C API only) and the
# package's further tests: the suite on the compiled path, the wheel installed in a clean virtual
# environment, and the Dask cluster. Included from tests/CMakeLists.txt, where SERIESFILTERS_PYTHON
# names a Python with numpy, pandas, pytest and matplotlib, if one was found.
if(SERIESFILTERS_SANITIZE OR NOT SERIESFILTERS_PYTHON)
  return()
endif()

execute_process(
  COMMAND ${SERIESFILTERS_PYTHON} -c
          "import sysconfig; print(sysconfig.get_paths()['include']); print(sysconfig.get_config_var('EXT_SUFFIX'))"
  OUTPUT_VARIABLE python_config OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(NOT failed)
  string(REPLACE "\n" ";" python_config "${python_config}")
  list(GET python_config 0 python_include)
  list(GET python_config 1 python_suffix)
endif()
if(failed OR NOT EXISTS ${python_include}/Python.h)
  seriesfilters_tests_left_out("the Python compiled module and its tests" "python3-dev")
  return()
endif()

add_library(seriesfilters_python_native MODULE
            ${PROJECT_SOURCE_DIR}/python/native/seriesfilters_native.cpp)
target_include_directories(seriesfilters_python_native SYSTEM PRIVATE ${python_include})
find_package(Threads REQUIRED)
target_link_libraries(seriesfilters_python_native PRIVATE Threads::Threads)
set_target_properties(seriesfilters_python_native PROPERTIES
  PREFIX "" OUTPUT_NAME _native SUFFIX "${python_suffix}"
  LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/python)
# The binding's tests load this build's compiled module; they also run the ctypes path.
set_property(TEST python.BindingAndPlots APPEND PROPERTY
  ENVIRONMENT "SERIESFILTERS_NATIVE=$<TARGET_FILE:seriesfilters_python_native>")

# The wheel, built offline without isolation (Debian's python3-build), installed into a clean
# virtual environment, and the suite run against the installed copy.
execute_process(COMMAND ${SERIESFILTERS_PYTHON} -c "import build, ensurepip, setuptools, wheel"
                RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
if(missing EQUAL 0)
  add_test(NAME python.WheelInstalledInVenv
           COMMAND bash ${PROJECT_SOURCE_DIR}/python/tests/wheel_in_venv.sh
                   $<TARGET_FILE:seriesfilters> $<TARGET_FILE:seriesfilters_ext>
                   $<TARGET_FILE:seriesfilters_python_native> ${PROJECT_VERSION}
                   ${SERIESFILTERS_PYTHON})
  set_tests_properties(python.WheelInstalledInVenv PROPERTIES TIMEOUT 900)
else()
  seriesfilters_tests_left_out("the Python wheel test"
                               "python3-build, python3-venv, python3-setuptools, python3-wheel")
endif()

# The Dask functions on a local cluster of worker processes (python3-dask, python3-distributed).
execute_process(COMMAND ${SERIESFILTERS_PYTHON} -c "import dask.dataframe, dask.array, distributed"
                RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
if(missing EQUAL 0)
  add_test(NAME python.DaskCluster
           COMMAND ${SERIESFILTERS_PYTHON} -m pytest -q -p no:cacheprovider
                   ${PROJECT_SOURCE_DIR}/python/tests/cluster_dask.py)
  set_tests_properties(python.DaskCluster PROPERTIES TIMEOUT 600
    ENVIRONMENT "SERIESFILTERS_LIBRARY=$<TARGET_FILE:seriesfilters>;SERIESFILTERS_NATIVE=$<TARGET_FILE:seriesfilters_python_native>")
  set_property(TEST python.DaskCluster APPEND PROPERTY
    ENVIRONMENT "SERIESFILTERS_EXT_LIBRARY=$<TARGET_FILE:seriesfilters_ext>")
else()
  seriesfilters_tests_left_out("the Python cluster test" "python3-dask and python3-distributed")
endif()
