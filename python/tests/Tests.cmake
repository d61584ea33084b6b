# The Python package's tests (included from python/CMakeLists.txt with the tests on):
#   python.BindingAndPlots, python.DaskCluster  the suite on the staged package in the build tree,
#                                               with Debian's python3 and its numpy, pandas, Dask
#   python.CMakeInstall                         cmake --install of the package into a new prefix
#   python.PipInstall                           a fresh venv, `pip install ./python` with build
#                                               isolation, then again with the extras and the
#                                               index's numpy, pandas, polars, pyarrow, Dask,
#                                               compiling nothing the second time (the fixture of
#                                               the next two)
#   python.SuiteOnIndexPackages                 the suite against that installed copy, and mypy
#   python.WheelFromSdist                       the distributions of the target packages (python
#                                               -m build: the sdist, then the wheels from it, by
#                                               Zig's clang; auditwheel repair): the sdist's
#                                               contents, the wheels' tags, the x86-64 wheel
#                                               installed in a fresh venv on Debian's packages
#                                               (numpy 1.x), and the suite against it
#   python.WheelGlibc                           auditwheel show: manylinux_2_17 for each wheel;
#                                               no file in them needs a glibc symbol above 2.17
#   python.WheelBits                            the x86-64 wheel's bits are the g++ build's: the
#                                               C table of bits and wheel_bits.py's table
#   python.WheelOnCPython<X.Y>                  the x86-64 wheel installed without a compiler or
#                                               CMake on the PATH into a fresh venv of CPython
#                                               3.10, 3.11, 3.12, 3.13 (skipped where absent),
#                                               with the index's numpy and pandas; the suite
#   python.WheelOnArm64                         the aarch64 wheel installed by pip into Debian's
#                                               arm64 CPython under qemu-aarch64, the bits of
#                                               wheel_bits.py equal to x86-64's, and the suite
#   python.WheelRefusals                        pip refuses the aarch64 wheel here and the abi3
#                                               wheel on CPython 3.9; a library or module for
#                                               another processor is named with the reason
#   python.BenchmarkPeers                       the numba and scipy benchmark on small sizes, which
#                                               checks that numba's bits are the library's
#   readme.PythonSnippet<n>                     the README's Python snippets, in the first venv
include(${PROJECT_SOURCE_DIR}/cmake/OptionalTests.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/ReadmeSnippets.cmake)

set(tests ${CMAKE_CURRENT_SOURCE_DIR}/tests)
# No variable that names a library or the compiled module: the staged package finds its own.
set(clean_environment
  "SERIESFILTERS_LIBRARY=" "SERIESFILTERS_EXT_LIBRARY=" "SERIESFILTERS_NATIVE="
  "SERIESFILTERS_NO_NATIVE=" "MPLBACKEND=Agg" "PYTHONDONTWRITEBYTECODE=1")

execute_process(COMMAND ${SERIESFILTERS_PYTHON} -c "import numpy, pandas, pytest, matplotlib"
                RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
if(missing)
  seriesfilters_tests_left_out("the Python tests"
    "numpy, pandas, pytest, matplotlib (python3-numpy, python3-pandas, python3-pytest, python3-matplotlib)")
else()
  # SciPy checks the frequency response, Hypothesis draws the property tests: required where every
  # test must run, else their tests skip.
  set(needs)
  execute_process(COMMAND ${SERIESFILTERS_PYTHON} -c "import scipy.signal, hypothesis"
                  RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
  if(missing)
    seriesfilters_tests_left_out("the Python response and property tests"
                                 "python3-scipy and python3-hypothesis")
  else()
    set(needs "SERIESFILTERS_TEST_NEEDS=scipy")
  endif()
  add_test(NAME python.BindingAndPlots
           COMMAND ${SERIESFILTERS_PYTHON} -m pytest -q -p no:cacheprovider ${tests})
  add_test(NAME python.DaskCluster
           COMMAND ${SERIESFILTERS_PYTHON} -m pytest -q -p no:cacheprovider
                   ${tests}/cluster_dask.py)
  set_tests_properties(python.BindingAndPlots python.DaskCluster PROPERTIES
    ENVIRONMENT "PYTHONPATH=${CMAKE_CURRENT_BINARY_DIR};${clean_environment};${needs}" TIMEOUT 600)
endif()
add_test(NAME python.CMakeInstall
         COMMAND bash ${tests}/cmake_install.sh ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR}
                 ${SERIESFILTERS_PYTHON})

# The venvs need Debian's python3-venv and the package index.
execute_process(COMMAND ${SERIESFILTERS_PYTHON} -c "import venv, ensurepip"
                RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
if(missing)
  seriesfilters_tests_left_out("the pip install tests" "python3-venv")
  return()
endif()
set(venvs ${CMAKE_CURRENT_BINARY_DIR}/venvs)
add_test(NAME python.PipInstall
         COMMAND bash ${tests}/pip_install.sh ${SERIESFILTERS_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}
                 ${venvs}/index)
set_tests_properties(python.PipInstall PROPERTIES
  FIXTURES_SETUP python_index_venv ENVIRONMENT "${clean_environment}" TIMEOUT 1200)
add_test(NAME python.SuiteOnIndexPackages
         COMMAND bash ${tests}/suite_installed.sh ${venvs}/index/bin/python ${tests} mypy)
set_tests_properties(python.SuiteOnIndexPackages PROPERTIES
  FIXTURES_REQUIRED python_index_venv ENVIRONMENT "${clean_environment}" TIMEOUT 900)
add_test(NAME python.WheelFromSdist
         COMMAND bash ${tests}/wheel_from_sdist.sh ${SERIESFILTERS_PYTHON_DIST_DIR}
                 ${SERIESFILTERS_PYTHON} ${venvs}/wheel)
set_tests_properties(python.WheelFromSdist PROPERTIES
  ENVIRONMENT "${clean_environment}" TIMEOUT 1200)
add_test(NAME python.WheelGlibc
         COMMAND bash ${tests}/wheel_glibc.sh ${SERIESFILTERS_PYTHON_DIST_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/venvs/release/bin/auditwheel)
foreach(version 3.10 3.11 3.12 3.13)
  add_test(NAME python.WheelOnCPython${version}
           COMMAND bash ${tests}/wheel_on_python.sh ${SERIESFILTERS_PYTHON_DIST_DIR} ${version}
                   ${tests} ${venvs}/wheel-${version})
  set_tests_properties(python.WheelOnCPython${version} PROPERTIES
    ENVIRONMENT "${clean_environment}" SKIP_RETURN_CODE 77 TIMEOUT 900)
endforeach()
# The C table of bits from the wheel's library, through a host that loads the file the
# environment names (the tests' own, tests/CMakeLists.txt, links this build's library).
if(TARGET seriesfilters_bit_table AND TARGET seriesfilters_literal_model)
  add_executable(seriesfilters_loading_bit_table
    ${PROJECT_SOURCE_DIR}/tests/windows/linux_bit_table.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/loaded_binding.cpp)
  target_compile_definitions(seriesfilters_loading_bit_table PRIVATE
    "SERIESFILTERS_LIBRARY_FILE=std::getenv(\"SERIESFILTERS_BIT_TABLE_LIBRARY\")")
  target_link_libraries(seriesfilters_loading_bit_table PRIVATE
    seriesfilters_literal_model ${CMAKE_DL_LIBS})
  add_test(NAME python.WheelBits
           COMMAND bash ${tests}/wheel_bits.sh ${SERIESFILTERS_PYTHON_DIST_DIR}
                   ${SERIESFILTERS_PYTHON} ${CMAKE_CURRENT_BINARY_DIR}
                   $<TARGET_FILE:seriesfilters_bit_table>
                   $<TARGET_FILE:seriesfilters_loading_bit_table> ${venvs}/bits)
  set_tests_properties(python.WheelBits PROPERTIES
    ENVIRONMENT "${clean_environment}" TIMEOUT 600)
endif()
if(SERIESFILTERS_PYTHON_ARM64_ROOT)
  find_program(SERIESFILTERS_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static)
  if(SERIESFILTERS_QEMU_AARCH64)
    add_test(NAME python.WheelOnArm64
             COMMAND bash ${tests}/wheel_on_arm64.sh ${SERIESFILTERS_PYTHON_DIST_DIR}
                     ${SERIESFILTERS_PYTHON_ARM64_ROOT} ${SERIESFILTERS_QEMU_AARCH64} ${tests}
                     ${SERIESFILTERS_PYTHON} ${CMAKE_CURRENT_BINARY_DIR} ${venvs}/arm64)
    set_tests_properties(python.WheelOnArm64 PROPERTIES
      ENVIRONMENT "${clean_environment}" TIMEOUT 2400)
  else()
    seriesfilters_tests_left_out("the aarch64 wheel's test" "qemu-aarch64 (qemu-user)")
  endif()
  add_test(NAME python.WheelRefusals
           COMMAND bash ${tests}/wheel_refusals.sh ${SERIESFILTERS_PYTHON_DIST_DIR}
                   ${SERIESFILTERS_PYTHON} ${venvs}/refusals)
  set_tests_properties(python.WheelRefusals PROPERTIES
    ENVIRONMENT "${clean_environment}" TIMEOUT 600)
endif()
add_test(NAME python.BenchmarkPeers
         COMMAND ${venvs}/index/bin/python ${CMAKE_CURRENT_SOURCE_DIR}/tools/bench_peers.py --quick)
set_tests_properties(python.BenchmarkPeers PROPERTIES
  FIXTURES_REQUIRED python_index_venv ENVIRONMENT "${clean_environment}" TIMEOUT 600)
seriesfilters_readme_python_snippet_tests(${venvs}/index/bin/python
  FIXTURES python_index_venv ENVIRONMENT ${clean_environment})
foreach(page docs/python.md python/README.md)
  seriesfilters_readme_python_snippet_tests(${venvs}/index/bin/python
    DOCUMENT ${PROJECT_SOURCE_DIR}/${page}
    FIXTURES python_index_venv ENVIRONMENT ${clean_environment})
endforeach()
