# Installation: the headers, the library and its companion, a CMake package
# (find_package(seriesfilters) gives seriesfilters::seriesfilters and seriesfilters::seriesfilters_ext)
# and a pkg-config file for each library. Each file belongs to a component, which the packages
# follow (cmake/Packaging.cmake): Runtime (the shared libraries), Development (the headers, the
# import and link files, the CMake and pkg-config files) and, from tools/cli, Tool.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# What each library is: its pkg-config description, its Windows version resource, its package.
set(SERIESFILTERS_SUMMARY_seriesfilters "${PROJECT_DESCRIPTION}")
set(SERIESFILTERS_SUMMARY_seriesfilters_ext
    "${PROJECT_DESCRIPTION}: streams and many series at once, the companion library")

install(TARGETS seriesfilters seriesfilters_ext EXPORT seriesfiltersTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime
                NAMELINK_COMPONENT Development
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
file(GLOB public_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/*.h)
install(FILES ${public_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/seriesfilters)
install(EXPORT seriesfiltersTargets NAMESPACE seriesfilters:: DESTINATION ${package_dir}
        COMPONENT Development)
configure_package_config_file(cmake/seriesfiltersConfig.cmake.in
  ${PROJECT_BINARY_DIR}/seriesfiltersConfig.cmake INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/seriesfiltersConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/seriesfiltersConfig.cmake
              ${PROJECT_BINARY_DIR}/seriesfiltersConfigVersion.cmake
        DESTINATION ${package_dir} COMPONENT Development)

# The pkg-config file finds the prefix from its own place, so the installed tree can be moved.
# The companion's headers include the exports' header, so its file requires the library's: a
# program that calls both links both.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(pc_prefix "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH pc_up "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
  string(REGEX REPLACE "/$" "" pc_up "${pc_up}")
  set(pc_prefix "\${pcfiledir}/${pc_up}")
endif()
foreach(pc_library seriesfilters seriesfilters_ext)
  set(pc_description "${SERIESFILTERS_SUMMARY_${pc_library}}")
  if(pc_library STREQUAL "seriesfilters")
    set(pc_requires "")
  else()
    set(pc_requires "seriesfilters = ${PROJECT_VERSION}")
  endif()
  configure_file(cmake/seriesfilters.pc.in ${PROJECT_BINARY_DIR}/${pc_library}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc_library}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)
endforeach()
