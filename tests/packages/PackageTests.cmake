# Tests of the packages, included by cmake/Packaging.cmake once every package is known.
#   In a Windows build: packages.VersionResources, each DLL's version resource read under Wine with
#   GetFileVersionInfo, as installers read it.
#   In the native build, on what the target packages wrote into <build>/packages/:
#   - packages.Gathered: every package there, nothing else, and their SHA-256 sums;
#   - packages.DebianInstallBuildRemove: the .debs installed with the README's apt-get line (as
#     root, run alone, since it changes /usr), the C snippets of the README and docs/c.md built
#     with the README's pkg-config line and run, a CMake consumer and the tool run, then the
#     packages purged with the README's line;
#   - packages.WindowsSdk<arch>: each zip's files, its import libraries (the .lib an import archive
#     of exactly the exports), the README's Windows snippets built with its mingw-w64 lines against
#     each import library and run under Wine, and a CMake consumer of the zip's package.
if(WIN32)
  add_executable(seriesfilters_version_resource_check
    ${CMAKE_CURRENT_LIST_DIR}/version_resource_check.c)
  target_link_libraries(seriesfilters_version_resource_check PRIVATE version)
  target_link_options(seriesfilters_version_resource_check PRIVATE -static)
  add_dependencies(seriesfilters_version_resource_check seriesfilters seriesfilters_ext)
  add_test(NAME packages.VersionResources
           COMMAND seriesfilters_version_resource_check ${PROJECT_VERSION} ${PROJECT_NAME}
                   ${SERIESFILTERS_AUTHORS} ${SERIESFILTERS_RESOURCE_COPYRIGHT}
                   seriesfilters.dll ${SERIESFILTERS_SUMMARY_seriesfilters}
                   seriesfilters_ext.dll ${SERIESFILTERS_SUMMARY_seriesfilters_ext}
           WORKING_DIRECTORY $<TARGET_FILE_DIR:seriesfilters>)
  set(wine_environment "WINEPREFIX=${PROJECT_BINARY_DIR}/wine-prefix" "WINEDEBUG=-all"
                       "WINEDLLOVERRIDES=mscoree,mshtml=")  # as tests/windows/ sets it
  set_tests_properties(packages.VersionResources PROPERTIES
    ENVIRONMENT "${wine_environment}" TIMEOUT 300)
  return()
endif()

set(packages ${PROJECT_BINARY_DIR}/packages)
get_property(globs GLOBAL PROPERTY SERIESFILTERS_PACKAGE_GLOBS)
set(names)
foreach(glob IN LISTS globs)
  get_filename_component(name "${glob}" NAME)
  list(APPEND names "${name}")
endforeach()
add_test(NAME packages.Gathered
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/gathered_test.sh ${packages} ${names})

if(TARGET seriesfilters_debian)
  add_test(NAME packages.DebianInstallBuildRemove
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/debian_test.sh ${PROJECT_SOURCE_DIR} ${packages}
                   ${PROJECT_VERSION}-${SERIESFILTERS_DEBIAN_REVISION} ${CMAKE_COMMAND}
                   ${SERIESFILTERS_DEBIAN_PACKAGES})
  # It installs into /usr, where other tests would find the libraries, and skips (77) when not
  # root or when the packages are installed already.
  set_tests_properties(packages.DebianInstallBuildRemove PROPERTIES
    RUN_SERIAL ON SKIP_RETURN_CODE 77 TIMEOUT 600)
endif()

get_property(sdks GLOBAL PROPERTY SERIESFILTERS_WINDOWS_SDKS)
foreach(arch IN LISTS sdks)
  get_property(sdk GLOBAL PROPERTY SERIESFILTERS_WINDOWS_SDK_${arch})
  list(GET sdk 0 zip)
  list(GET sdk 1 build)
  list(GET sdk 2 triplet)
  list(GET sdk 3 wine)
  list(GET sdk 4 wine_test)
  string(TOUPPER ${arch} name)
  add_test(NAME packages.WindowsSdk${name}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/windows_sdk_test.sh ${packages}/${zip} ${triplet}
                   ${wine} ${PROJECT_SOURCE_DIR} ${CMAKE_COMMAND})
  set_tests_properties(packages.WindowsSdk${name} PROPERTIES
    ENVIRONMENT "WINEPREFIX=${build}/wine-prefix;${wine_settings}"  # WindowsTests.cmake's settings
    DEPENDS ${wine_test}  # which makes the Wine prefix
    TIMEOUT 600)
endforeach()
