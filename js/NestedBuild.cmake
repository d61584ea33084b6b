# The WebAssembly module and the npm package (js/), built with Debian's emscripten in a nested
# build of the project, and with the tests, tested against this build: the package packed with
# npm pack and installed offline, its Node.js tests run against the native table (bit for bit),
# its TypeScript declarations compiled, and the chart page (examples/web/) tested in Debian's
# chromium, headless.
# The npm packages (js/package-lock.json) are installed into js/node_modules by npm ci. Tools that
# are missing leave the tests out with a note, unless SERIESFILTERS_REQUIRE_ALL_TESTS is set (then
# it is an error).
include(ExternalProject)
include(${PROJECT_SOURCE_DIR}/cmake/OptionalTests.cmake)

find_program(SERIESFILTERS_EMCC NAMES emcc)
find_program(SERIESFILTERS_NODE NAMES node nodejs)
find_program(SERIESFILTERS_NPM NAMES npm)
find_program(SERIESFILTERS_WASM_METADCE NAMES wasm-metadce)
find_program(SERIESFILTERS_CHROMIUM NAMES chromium chromium-browser)

if(NOT (SERIESFILTERS_EMCC AND SERIESFILTERS_NODE AND SERIESFILTERS_NPM
        AND SERIESFILTERS_WASM_METADCE))
  seriesfilters_tests_left_out("the WebAssembly and npm package tests"
                               "emscripten (with binaryen), nodejs and npm")
  return()
endif()

# Debian's emcc is a link into the emscripten tree, whose CMake toolchain file is beside it.
file(REAL_PATH ${SERIESFILTERS_EMCC} emcc_file)
get_filename_component(emscripten_root ${emcc_file} DIRECTORY)
set(wasm_build ${PROJECT_BINARY_DIR}/wasm)
ExternalProject_Add(seriesfilters_wasm_module
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${wasm_build}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DSERIESFILTERS_JS_DIST=${wasm_build}/dist
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)

if(NOT SERIESFILTERS_BUILD_TESTS)
  return()
endif()

# The native side of the comparison: the bit table's calls and series, whole and streamed.
add_executable(seriesfilters_js_native_table ${PROJECT_SOURCE_DIR}/js/test/native_table.cpp)
target_link_libraries(seriesfilters_js_native_table PRIVATE
  seriesfilters_linked_exports seriesfilters_literal_model seriesfilters_ext)

set(js_stage ${PROJECT_BINARY_DIR}/js-package)
add_test(NAME js.PackAndInstallOffline
         COMMAND bash ${PROJECT_SOURCE_DIR}/js/test/stage.sh ${wasm_build}/dist ${js_stage})
set_tests_properties(js.PackAndInstallOffline PROPERTIES
  FIXTURES_SETUP js_package TIMEOUT 600 RESOURCE_LOCK js_node_modules)

set(js_environment
  "SERIESFILTERS_NATIVE_TABLE=$<TARGET_FILE:seriesfilters_js_native_table>"
  "SERIESFILTERS_WORKED_EXAMPLES=${PROJECT_SOURCE_DIR}/tests/data/worked_examples.csv"
  "SERIESFILTERS_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
add_test(NAME js.NodeBitsAndApi
         COMMAND ${SERIESFILTERS_NODE} --test bits.test.mjs api.test.mjs readme.test.mjs
         WORKING_DIRECTORY ${js_stage}/consumer)
set_tests_properties(js.NodeBitsAndApi PROPERTIES
  FIXTURES_REQUIRED js_package ENVIRONMENT "${js_environment}" TIMEOUT 600)

# The TypeScript declarations, compiled strictly against the installed package.
add_test(NAME js.TypeDeclarations
         COMMAND ${SERIESFILTERS_NODE} ${PROJECT_SOURCE_DIR}/js/node_modules/typescript/bin/tsc
                 --noEmit --strict --module nodenext --moduleResolution nodenext --target es2022
                 types.ts
         WORKING_DIRECTORY ${js_stage}/consumer)
set_tests_properties(js.TypeDeclarations PROPERTIES FIXTURES_REQUIRED js_package TIMEOUT 300)

if(SERIESFILTERS_CHROMIUM)
  add_test(NAME js.ChartPageInChromium
           COMMAND ${SERIESFILTERS_NODE} --test ${PROJECT_SOURCE_DIR}/js/test/browser.test.mjs)
  set_tests_properties(js.ChartPageInChromium PROPERTIES
    FIXTURES_REQUIRED js_package TIMEOUT 600 RESOURCE_LOCK js_node_modules
    ENVIRONMENT "${js_environment}")
  set_property(TEST js.ChartPageInChromium APPEND PROPERTY ENVIRONMENT
    "SERIESFILTERS_CHROMIUM=${SERIESFILTERS_CHROMIUM}"
    "SERIESFILTERS_JS_PACKAGE=${js_stage}/consumer/node_modules/seriesfilters"
    "SERIESFILTERS_SCREENSHOT=${PROJECT_BINARY_DIR}/js-page.png")
else()
  seriesfilters_tests_left_out("the chart page's browser test" "chromium")
endif()
