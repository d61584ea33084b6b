# The packages, and the target `packages` that makes them all.
#   - A Windows build describes its SDK zip to CPack (`cpack` in that build writes it): the DLLs,
#     the tool, the headers, import libraries for MSVC (<library>.lib, written here from the
#     module-definition files with llvm-dlltool, in lib.exe's own format) and for mingw-w64
#     (lib<library>.dll.a, from the linker), the CMake package, the licence and a README. Each DLL
#     carries a version resource (packaging/version.rc.in).
#   - The Debian packaging build (SERIESFILTERS_DEBIAN_PACKAGING, configured for /usr) describes
#     the Debian packages to CPack: lib<name><soversion> (both libraries), lib<name>-dev (headers,
#     .so links, CMake and pkg-config files) and <name> (the command-line tool).
#   - The native build defines `packages`: the Debian packaging build nested in <build>/debian,
#     the SDK zips of the Windows cross builds (WindowsTests.cmake calls seriesfilters_windows_sdk
#     for each), the Rust crates (rust/CMakeLists.txt), the npm tarball, the NuGet package and the Python distributions, gathered with
#     their SHA-256 sums in <build>/packages/. With the tests it is part of the default build, and
#     tests/packages/PackageTests.cmake tests what it wrote.
# The packages' files come from the install rules' components (Install.cmake, tools/cli): Runtime,
# Development and Tool.
include_guard(GLOBAL)
include(ExternalProject)
include(${CMAKE_CURRENT_LIST_DIR}/OptionalTests.cmake)
set(SERIESFILTERS_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR}/packaging)

option(SERIESFILTERS_DEBIAN_PACKAGING
  "Describe the Debian packages to CPack (in a build for /usr, as the target packages makes)"
  OFF)
mark_as_advanced(SERIESFILTERS_DEBIAN_PACKAGING)

# The licence's name (its first line) and copyright line, and the authors that line names.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence_lines)
list(GET licence_lines 0 SERIESFILTERS_LICENCE_NAME)
list(FILTER licence_lines INCLUDE REGEX "^Copyright ")
list(GET licence_lines 0 SERIESFILTERS_COPYRIGHT)
string(REGEX REPLACE "^Copyright (\\([cC]\\) )?[0-9, -]+ " "" SERIESFILTERS_AUTHORS
       "${SERIESFILTERS_COPYRIGHT}")

# The Debian packages' names (the runtime's after the libraries' soname), their revision, and
# those this build makes, in the order of CPACK_COMPONENTS_ALL.
set(SERIESFILTERS_DEBIAN_RUNTIME lib${PROJECT_NAME}${PROJECT_VERSION_MAJOR})
set(SERIESFILTERS_DEBIAN_DEVELOPMENT lib${PROJECT_NAME}-dev)
set(SERIESFILTERS_DEBIAN_TOOL ${PROJECT_NAME})
set(SERIESFILTERS_DEBIAN_REVISION 1)
set(SERIESFILTERS_DEBIAN_PACKAGES
    ${SERIESFILTERS_DEBIAN_RUNTIME} ${SERIESFILTERS_DEBIAN_DEVELOPMENT})
if(SERIESFILTERS_BUILD_TOOLS)
  list(APPEND SERIESFILTERS_DEBIAN_PACKAGES ${SERIESFILTERS_DEBIAN_TOOL})
endif()

# seriesfilters_windows_sdk_name(<out> <x86|x64>): the name of the SDK zip, without ".zip".
function(seriesfilters_windows_sdk_name out arch)
  set(${out} ${PROJECT_NAME}-${PROJECT_VERSION}-windows-${arch} PARENT_SCOPE)
endfunction()

find_program(SERIESFILTERS_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-19 llvm-dlltool-18
             llvm-dlltool-17 llvm-dlltool-16 llvm-dlltool-15 llvm-dlltool-14)

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "${SERIESFILTERS_AUTHORS}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_COMPONENTS_ALL Runtime Development)
if(SERIESFILTERS_BUILD_TOOLS)
  list(APPEND CPACK_COMPONENTS_ALL Tool)
endif()

if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(sdk_arch x86)
    set(sdk_platform "32-bit x86 Windows")
    set(dlltool_machine i386)
  else()
    set(sdk_arch x64)
    set(sdk_platform "64-bit x86-64 Windows")
    set(dlltool_machine i386:x86-64)
  endif()

  # Each DLL's version resource. The copyright string names the licence too.
  set(SERIESFILTERS_RESOURCE_COPYRIGHT "${SERIESFILTERS_COPYRIGHT}. ${SERIESFILTERS_LICENCE_NAME}.")
  foreach(library seriesfilters seriesfilters_ext)
    set(rc_name ${library})
    set(rc_file ${library}.dll)
    set(rc_company "${SERIESFILTERS_AUTHORS}")
    set(rc_description "${SERIESFILTERS_SUMMARY_${library}}")
    set(rc_copyright "${SERIESFILTERS_RESOURCE_COPYRIGHT}")
    configure_file(${SERIESFILTERS_PACKAGING_DIR}/version.rc.in
                   ${PROJECT_BINARY_DIR}/packaging/${library}.rc @ONLY)
    target_sources(${library} PRIVATE ${PROJECT_BINARY_DIR}/packaging/${library}.rc)
  endforeach()

  # The MSVC import libraries, from the module-definition file each DLL is linked with.
  if(SERIESFILTERS_LLVM_DLLTOOL)
    set(import_libraries)
    foreach(library seriesfilters seriesfilters_ext)
      get_target_property(definitions ${library} SOURCES)
      list(FILTER definitions INCLUDE REGEX "\\.def$")
      set(import_library ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/${library}.lib)
      add_custom_command(OUTPUT ${import_library}
        COMMAND ${SERIESFILTERS_LLVM_DLLTOOL} -m ${dlltool_machine} -d ${definitions}
                -l ${import_library}
        DEPENDS ${definitions}
        COMMENT "Writing the MSVC import library ${library}.lib"
        VERBATIM)
      list(APPEND import_libraries ${import_library})
    endforeach()
    add_custom_target(seriesfilters_msvc_import_libraries ALL DEPENDS ${import_libraries})
    install(FILES ${import_libraries} DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
  else()
    message(STATUS "the MSVC import libraries (.lib) left out: llvm-dlltool (llvm) not found")
  endif()

  # The SDK's README and licence, with Windows line ends.
  set(sdk_triplet ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
  set(sdk_tool_line "")
  if(SERIESFILTERS_BUILD_TOOLS)
    set(sdk_tool_line "bin\\seriesfilters.exe        the command-line tool: seriesfilters --help\n")
  endif()
  set(readme ${SERIESFILTERS_PACKAGING_DIR}/windows-sdk-README.txt.in)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme})
  file(READ ${readme} readme)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/packaging/README.txt CONTENT "${readme}" @ONLY
       NEWLINE_STYLE WIN32)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt
                 @ONLY NEWLINE_STYLE WIN32)
  configure_file(${PROJECT_SOURCE_DIR}/src/ordinals.lock ${PROJECT_BINARY_DIR}/packaging/ordinals.txt
                 @ONLY NEWLINE_STYLE WIN32)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/README.txt
                ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt
                ${PROJECT_BINARY_DIR}/packaging/ordinals.txt
          DESTINATION . COMPONENT Runtime)

  set(CPACK_GENERATOR ZIP)
  seriesfilters_windows_sdk_name(CPACK_PACKAGE_FILE_NAME ${sdk_arch})
  set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
  include(CPack)
elseif(SERIESFILTERS_DEBIAN_PACKAGING)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE ${SERIESFILTERS_DEBIAN_REVISION})
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SERIESFILTERS_AUTHORS}")
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Dependencies on the system's libraries from dpkg-shlibdeps (the tool's on the libraries
  # found in this build), on each other from the components, and a shlibs file for packages
  # built against the libraries.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
  set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS Runtime)
  set(CPACK_COMPONENT_TOOL_DEPENDS Runtime)

  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${SERIESFILTERS_DEBIAN_RUNTIME})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
  set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
      "${PROJECT_DESCRIPTION} (libraries)
libseriesfilters holds the filters as plain C functions over whole series; libseriesfilters_ext, the companion library, the filters one bar at a
time (streams), on many series at once, in banks of symbols, over gaps, with
their settling and response. Every output bit is defined and the same on every
platform.")
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${SERIESFILTERS_DEBIAN_DEVELOPMENT})
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
  set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
      "${PROJECT_DESCRIPTION} (development files)
The C headers of libseriesfilters and libseriesfilters_ext, the links to
build against them, the CMake package (find_package(seriesfilters)) and the
pkg-config files seriesfilters and seriesfilters_ext.")
  set(CPACK_DEBIAN_TOOL_PACKAGE_NAME ${SERIESFILTERS_DEBIAN_TOOL})
  set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION math)
  set(CPACK_COMPONENT_TOOL_DESCRIPTION
      "${PROJECT_DESCRIPTION} (command-line tool)
seriesfilters filters a column of a CSV file with any of the library's filters
and writes an aligned table or CSV.")

  # Each description's first line is its package's synopsis: no common summary before it.
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")

  # Debian's copyright file, in each package's documentation folder.
  foreach(component package IN ZIP_LISTS CPACK_COMPONENTS_ALL SERIESFILTERS_DEBIAN_PACKAGES)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} RENAME copyright
            COMPONENT ${component})
  endforeach()
  include(CPack)
endif()

# ---- The target packages, in the native build ----

# seriesfilters_add_package(<target> (FILES <file>... | DIRECTORY <dir> NAMES <glob>...)): the
# packages that <target> writes, gathered by `packages`: the files, or those of <dir> whose names
# match the globs (each glob at least one).
function(seriesfilters_add_package target)
  cmake_parse_arguments(PARSE_ARGV 1 package "" "DIRECTORY" "FILES;NAMES")
  set_property(GLOBAL APPEND PROPERTY SERIESFILTERS_PACKAGE_TARGETS ${target})
  set_property(GLOBAL APPEND PROPERTY SERIESFILTERS_PACKAGE_GLOBS ${package_FILES})
  foreach(name IN LISTS package_NAMES)
    set_property(GLOBAL APPEND PROPERTY SERIESFILTERS_PACKAGE_GLOBS "${package_DIRECTORY}/${name}")
  endforeach()
endfunction()

# seriesfilters_packaging_step(<ExternalProject target> <its build directory>): after its build,
# cpack in that build writes its packages into <build directory>/packages/, emptied first.
function(seriesfilters_packaging_step target build)
  ExternalProject_Add_Step(${target} packages
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${build}/packages
    COMMAND ${CMAKE_CPACK_COMMAND} --config ${build}/CPackConfig.cmake -B ${build}/packages
    COMMENT "Packing the packages of ${target}"
    DEPENDEES build
    DEPENDERS install
    ALWAYS ON)
endfunction()

# seriesfilters_windows_sdk(<ExternalProject target> <build directory> <triplet> <wine>
#                           <its DllUnderWine test>): the SDK zip of a Windows cross build, packed
# after its build and gathered by `packages`; its test runs in that build's Wine prefix, which
# <its DllUnderWine test> makes.
function(seriesfilters_windows_sdk target build triplet wine wine_test)
  if(NOT SERIESFILTERS_LLVM_DLLTOOL)
    seriesfilters_tests_left_out("the Windows SDK zips and their tests"
                                 "llvm-dlltool (llvm), for the MSVC import libraries")
    return()
  endif()
  if(triplet MATCHES "^i686")
    set(arch x86)
  else()
    set(arch x64)
  endif()
  seriesfilters_windows_sdk_name(name ${arch})
  seriesfilters_packaging_step(${target} ${build})
  seriesfilters_add_package(${target} DIRECTORY ${build}/packages NAMES ${name}.zip)
  set_property(GLOBAL APPEND PROPERTY SERIESFILTERS_WINDOWS_SDKS ${arch})
  set_property(GLOBAL PROPERTY SERIESFILTERS_WINDOWS_SDK_${arch}
               ${name}.zip ${build} ${triplet} ${wine} ${wine_test})
endfunction()

if(NOT WIN32 AND NOT SERIESFILTERS_DEBIAN_PACKAGING AND NOT SERIESFILTERS_SANITIZE
   AND NOT SERIESFILTERS_BUILD_FUZZERS AND NOT CMAKE_CROSSCOMPILING)
  # The Debian packages, from a build of their own for /usr, whose libraries go into Debian's
  # multiarch folder and whose tool finds them without a run path.
  find_program(SERIESFILTERS_DPKG_DEB NAMES dpkg-deb)
  find_program(SERIESFILTERS_DPKG_SHLIBDEPS NAMES dpkg-shlibdeps)
  find_program(SERIESFILTERS_FILE NAMES file)
  if(SERIESFILTERS_DPKG_DEB AND SERIESFILTERS_DPKG_SHLIBDEPS AND SERIESFILTERS_FILE)
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE SERIESFILTERS_DEBIAN_ARCH
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(debian ${PROJECT_BINARY_DIR}/debian)
    ExternalProject_Add(seriesfilters_debian
      SOURCE_DIR ${PROJECT_SOURCE_DIR}
      BINARY_DIR ${debian}
      CMAKE_ARGS
        -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
        -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
        -DCMAKE_INSTALL_PREFIX=/usr
        -DCMAKE_SKIP_INSTALL_RPATH=ON
        -DSERIESFILTERS_DEBIAN_PACKAGING=ON
        -DSERIESFILTERS_BUILD_TOOLS=${SERIESFILTERS_BUILD_TOOLS}
        -DSERIESFILTERS_BUILD_TESTS=OFF
        -DSERIESFILTERS_BUILD_EXAMPLES=OFF
        -DSERIESFILTERS_BUILD_BENCHMARKS=OFF
        -DSERIESFILTERS_BUILD_PYTHON=OFF
        -DSERIESFILTERS_BUILD_DOTNET=OFF
        -DSERIESFILTERS_BUILD_WASM=OFF
        -DSERIESFILTERS_BUILD_RUST=OFF
      BUILD_ALWAYS ON
      INSTALL_COMMAND ""
      EXCLUDE_FROM_ALL ON
      USES_TERMINAL_BUILD ON)
    seriesfilters_packaging_step(seriesfilters_debian ${debian})
    set(debian_files)
    set(version ${PROJECT_VERSION}-${SERIESFILTERS_DEBIAN_REVISION})
    foreach(package IN LISTS SERIESFILTERS_DEBIAN_PACKAGES)
      list(APPEND debian_files ${package}_${version}_${SERIESFILTERS_DEBIAN_ARCH}.deb)
    endforeach()
    seriesfilters_add_package(seriesfilters_debian DIRECTORY ${debian}/packages
                              NAMES ${debian_files})
  else()
    seriesfilters_tests_left_out("the Debian packages and their test"
                                 "dpkg-deb, dpkg-shlibdeps (dpkg-dev) and file")
  endif()

  # The Python distributions: python/CMakeLists.txt defines the target seriesfilters_python_dist,
  # whose folder SERIESFILTERS_PYTHON_DIST_DIR holds the sdist and the wheel, and nothing else.
endif()

# At the end of the top-level directory, once every package's target is known (the NuGet
# package's is made at that point too): `packages`, and the packages' tests.
function(_seriesfilters_packages_target)
  if(WIN32 OR SERIESFILTERS_DEBIAN_PACKAGING OR SERIESFILTERS_SANITIZE
     OR SERIESFILTERS_BUILD_FUZZERS OR CMAKE_CROSSCOMPILING)
    if(WIN32 AND SERIESFILTERS_BUILD_TESTS)
      include(${PROJECT_SOURCE_DIR}/tests/packages/PackageTests.cmake)
    endif()
    return()
  endif()
  if(TARGET seriesfilters_wasm_module AND SERIESFILTERS_NPM_TARBALL)
    seriesfilters_add_package(seriesfilters_wasm_module FILES ${SERIESFILTERS_NPM_TARBALL})
  else()
    message(STATUS "packages: no npm package (the WebAssembly build with npm is off)")
  endif()
  if(TARGET seriesfilters_dotnet_package)
    # The file that dotnet/CMakeLists.txt packs, unless it names it.
    if(NOT SERIESFILTERS_NUGET_PACKAGE)
      set(SERIESFILTERS_NUGET_PACKAGE
          ${PROJECT_BINARY_DIR}/dotnet/SeriesFilters.${PROJECT_VERSION}.nupkg)
    endif()
    seriesfilters_add_package(seriesfilters_dotnet_package FILES ${SERIESFILTERS_NUGET_PACKAGE})
  else()
    message(STATUS "packages: no NuGet package (it needs nuget and the Windows cross builds)")
  endif()
  if(TARGET seriesfilters_python_dist)
    if(NOT SERIESFILTERS_PYTHON_DIST_NAMES)
      set(SERIESFILTERS_PYTHON_DIST_NAMES "*")
    endif()
    seriesfilters_add_package(seriesfilters_python_dist DIRECTORY ${SERIESFILTERS_PYTHON_DIST_DIR}
                              NAMES ${SERIESFILTERS_PYTHON_DIST_NAMES})
  else()
    message(STATUS "packages: no Python distributions (the Python build is off)")
  endif()

  if(TARGET seriesfilters_rust_crates)
    # The two .crate files that rust/CMakeLists.txt packs.
    get_property(crates GLOBAL PROPERTY SERIESFILTERS_RUST_CRATES)
    seriesfilters_add_package(seriesfilters_rust_crates FILES ${crates})
  else()
    message(STATUS "packages: no Rust crates (the Rust build is off, or its cargo cannot pack)")
  endif()

  if(TARGET seriesfilters_polars_wheel)
    # The polars plugin's wheel (polars/CMakeLists.txt).
    get_property(polars_wheels GLOBAL PROPERTY SERIESFILTERS_POLARS_WHEELS)
    seriesfilters_add_package(seriesfilters_polars_wheel DIRECTORY ${polars_wheels}
                              NAMES "seriesfilters_polars-*.whl")
  else()
    message(STATUS "packages: no polars plugin wheel (the Rust build is off, or cargo is older than 1.85)")
  endif()

  get_property(sdks GLOBAL PROPERTY SERIESFILTERS_WINDOWS_SDKS)
  if(NOT sdks)
    message(STATUS "packages: no Windows SDK zips (they come from the Windows cross builds, made "
                   "with SERIESFILTERS_BUILD_TESTS and SERIESFILTERS_EXTRA_TEST_BUILDS)")
  endif()
  get_property(targets GLOBAL PROPERTY SERIESFILTERS_PACKAGE_TARGETS)
  get_property(globs GLOBAL PROPERTY SERIESFILTERS_PACKAGE_GLOBS)
  set(in_all)
  if(SERIESFILTERS_BUILD_TESTS)
    set(in_all ALL)  # the tests check what it writes
  endif()
  add_custom_target(packages ${in_all}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${PROJECT_BINARY_DIR}/packages "-DGLOBS=${globs}"
            -P ${SERIESFILTERS_PACKAGING_DIR}/gather.cmake
    COMMENT "Gathering the packages in ${PROJECT_BINARY_DIR}/packages"
    VERBATIM)
  if(targets)
    add_dependencies(packages ${targets})
  endif()
  if(SERIESFILTERS_BUILD_TESTS)
    include(${PROJECT_SOURCE_DIR}/tests/packages/PackageTests.cmake)
  endif()
endfunction()
cmake_language(DEFER CALL _seriesfilters_packages_target)
