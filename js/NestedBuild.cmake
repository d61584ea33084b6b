# The WebAssembly module and the npm package (js/), built with Debian's emscripten in a nested
# build of the project (<build>/wasm), with the library; and with the tests, their tests: the
# tarball installed offline into fresh projects, its Node.js tests against the native table (bit
# for bit), missing data, banks, saved states and the library's status texts, the JavaScript
# snippets of the docs (with the numbers they quote), its TypeScript declarations under each module
# resolution, npm start's messages, and in Debian's chromium, headless, the chart page
# (examples/web/), the script-tag build and an esbuild bundle for ES2020.
# The npm packages of the tests (js/package-lock.json) are installed into js/node_modules by
# npm ci. Tools that are missing leave the tests out with a note, unless
# SERIESFILTERS_REQUIRE_ALL_TESTS is set (then it is an error).
include(ExternalProject)
include(${PROJECT_SOURCE_DIR}/cmake/OptionalTests.cmake)

find_program(SERIESFILTERS_EMCC NAMES emcc)
find_program(SERIESFILTERS_NODE NAMES node nodejs)
find_program(SERIESFILTERS_NPM NAMES npm)
find_program(SERIESFILTERS_WASM_METADCE NAMES wasm-metadce)
find_program(SERIESFILTERS_CHROMIUM NAMES chromium chromium-browser)

if(NOT (SERIESFILTERS_EMCC AND SERIESFILTERS_NODE AND SERIESFILTERS_WASM_METADCE))
  seriesfilters_tests_left_out("the WebAssembly module, the npm package and their tests"
                               "emscripten (with binaryen) and nodejs")
  return()
endif()

# Debian's emcc is a link into the emscripten tree, whose CMake toolchain file is beside it.
file(REAL_PATH ${SERIESFILTERS_EMCC} emcc_file)
get_filename_component(emscripten_root ${emcc_file} DIRECTORY)
set(wasm_build ${PROJECT_BINARY_DIR}/wasm)
set(npm_argument)  # with npm, the nested build packs the tarball
if(SERIESFILTERS_NPM)
  set(npm_argument -DSERIESFILTERS_NPM=${SERIESFILTERS_NPM})
endif()
ExternalProject_Add(seriesfilters_wasm_module
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${wasm_build}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DSERIESFILTERS_NODE=${SERIESFILTERS_NODE}
    ${npm_argument}
    -DSERIESFILTERS_WASM_METADCE=${SERIESFILTERS_WASM_METADCE}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)

# Its table of bits joins every platform's (cmake/BitTables.cmake).
set_property(GLOBAL APPEND PROPERTY SERIESFILTERS_BIT_TABLE_PRODUCERS
  "wasm|${SERIESFILTERS_NODE} ${wasm_build}/bin/seriesfilters_bit_table.js")

if(NOT SERIESFILTERS_NPM)
  seriesfilters_tests_left_out("the npm package's tarball and tests" "npm")
  return()
endif()

# The package's tarball, for whoever gathers the packages.
set(SERIESFILTERS_NPM_TARBALL ${wasm_build}/js/seriesfilters-${PROJECT_VERSION}.tgz
    CACHE INTERNAL "The npm package that the nested WebAssembly build writes")

if(NOT SERIESFILTERS_BUILD_TESTS)
  return()
endif()

# The native side of the comparison: the bit table's calls and series, whole and streamed.
add_executable(seriesfilters_js_native_table ${PROJECT_SOURCE_DIR}/js/test/native_table.cpp)
target_link_libraries(seriesfilters_js_native_table PRIVATE
  seriesfilters_linked_exports seriesfilters_literal_model seriesfilters_ext)

set(js_stage ${PROJECT_BINARY_DIR}/js-package)
set(js_consumer ${js_stage}/consumer)
add_test(NAME js.InstallPackage
         COMMAND bash ${PROJECT_SOURCE_DIR}/js/test/stage.sh ${SERIESFILTERS_NPM_TARBALL} ${js_stage})
set_tests_properties(js.InstallPackage PROPERTIES
  FIXTURES_SETUP js_package TIMEOUT 600 RESOURCE_LOCK js_node_modules)

set(js_environment
  "SERIESFILTERS_NATIVE_TABLE=$<TARGET_FILE:seriesfilters_js_native_table>"
  "SERIESFILTERS_WORKED_EXAMPLES=${PROJECT_SOURCE_DIR}/tests/data/worked_examples.csv"
  "SERIESFILTERS_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
  "SERIESFILTERS_NPM_TARBALL=${SERIESFILTERS_NPM_TARBALL}"
  "SERIESFILTERS_JS_PACKAGE=${js_consumer}/node_modules/seriesfilters"
  "SERIESFILTERS_TSC=${PROJECT_SOURCE_DIR}/js/node_modules/typescript/bin/tsc")

# In Node.js, from the installed package: the native bits, the API's checks and streams, and the
# package itself (every export, the builds, the version and licence).
add_test(NAME js.NodeBitsAndApi
         COMMAND ${SERIESFILTERS_NODE} --test bits.test.mjs api.test.mjs package.test.mjs
         WORKING_DIRECTORY ${js_consumer})
# Missing data (the NaN policies in every form), settling and response; the banks against single
# streams and their memory; saved streams and banks, every single-byte edit of them refused.
add_test(NAME js.MissingData COMMAND ${SERIESFILTERS_NODE} --test missing.test.mjs
         WORKING_DIRECTORY ${js_consumer})
add_test(NAME js.Banks COMMAND ${SERIESFILTERS_NODE} --test banks.test.mjs
         WORKING_DIRECTORY ${js_consumer})
add_test(NAME js.SavedStates COMMAND ${SERIESFILTERS_NODE} --test saved.test.mjs
         WORKING_DIRECTORY ${js_consumer})
# The library's text for every status of a refused state or a failed call, a bank's busy
# status included, each status forced through the module's wrapped exports.
add_test(NAME js.Statuses COMMAND ${SERIESFILTERS_NODE} --test statuses.test.mjs
         WORKING_DIRECTORY ${js_consumer})
# The JavaScript snippets of README.md, js/README.md and docs/javascript.md, each in a project of
# its own made by npm init -y, and the numbers that those docs quote from the build.
add_test(NAME js.ReadmeSnippets
         COMMAND ${SERIESFILTERS_NODE} --test ${PROJECT_SOURCE_DIR}/js/test/readme.test.mjs
         WORKING_DIRECTORY ${js_stage})
# The TypeScript declarations, compiled strictly by a consumer under each module resolution.
add_test(NAME js.TypeDeclarations
         COMMAND ${SERIESFILTERS_NODE} --test ${PROJECT_SOURCE_DIR}/js/test/types.test.mjs
         WORKING_DIRECTORY ${js_consumer}/types)
set_tests_properties(js.NodeBitsAndApi js.MissingData js.Banks js.SavedStates js.Statuses
                     js.ReadmeSnippets js.TypeDeclarations PROPERTIES
  FIXTURES_REQUIRED js_package ENVIRONMENT "${js_environment}" TIMEOUT 600)

if(SERIESFILTERS_CHROMIUM)
  # The chart page, the script-tag build and an esbuild bundle for ES2020, in Chromium.
  add_test(NAME js.ChartPageInChromium
           COMMAND ${SERIESFILTERS_NODE} --test ${PROJECT_SOURCE_DIR}/js/test/browser.test.mjs)
  add_test(NAME js.ScriptTagAndBundleInChromium
           COMMAND ${SERIESFILTERS_NODE} --test ${PROJECT_SOURCE_DIR}/js/test/script.test.mjs)
  set_tests_properties(js.ChartPageInChromium js.ScriptTagAndBundleInChromium PROPERTIES
    FIXTURES_REQUIRED js_package TIMEOUT 600 ENVIRONMENT "${js_environment}")
  set_property(TEST js.ChartPageInChromium js.ScriptTagAndBundleInChromium APPEND PROPERTY
    ENVIRONMENT "SERIESFILTERS_CHROMIUM=${SERIESFILTERS_CHROMIUM}")
  set_property(TEST js.ChartPageInChromium APPEND PROPERTY
    ENVIRONMENT "SERIESFILTERS_SCREENSHOT=${PROJECT_BINARY_DIR}/js-page.png")
else()
  seriesfilters_tests_left_out("the browser tests of the npm package and the chart page"
                               "chromium")
endif()

# npm start (the chart page's server) where it cannot serve: a message that says what to do.
add_test(NAME js.StartWithoutBuild
         COMMAND ${SERIESFILTERS_NODE} --test ${PROJECT_SOURCE_DIR}/js/test/serve.test.mjs)
set_tests_properties(js.StartWithoutBuild PROPERTIES TIMEOUT 120)

# The JavaScript, HTML and CSS follow js/.prettierrc.json (npm run format rewrites them).
add_test(NAME js.SourcesFollowPrettier
         COMMAND ${SERIESFILTERS_NODE} node_modules/prettier/bin/prettier.cjs --config .prettierrc.json
                 --check src tools test bench ../examples/web
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/js)
set_tests_properties(js.SourcesFollowPrettier PROPERTIES FIXTURES_REQUIRED js_package TIMEOUT 120)
