# Builds with Zig's clang (the package ziglang from the package index) for a Linux of an older
# glibc, as the wheels are built: the libraries and the compiled module then import no glibc symbol
# newer than that glibc's, and carry Zig's C++ runtime (libc++) inside them. The numeric flags are
# the project's own (cmake/NumericFlags.cmake, added by the project); the processor is Zig's
# baseline for the architecture (x86-64: SSE2, no AVX, no FMA; aarch64: the base ARMv8-A with
# NEON), and the AVX2 and AVX-512 kernels are compiled for their own units as in every build.
#
#
# With SERIESFILTERS_ZIG_GCC (g++ for the target: g++, aarch64-linux-gnu-g++), that compiles the
# libraries' sources and the compiled module's lane loops (python/native/lane_loops.cpp), and Zig
# compiles the rest of the compiled module (which needs Zig's libc++) and links everything against
# its glibc: those units use no C++ runtime, and clang's code for them is slower than g++'s (the
# many-series kernels 1.4 times on 1000 series of 10^4, the lane loops 1.05 times on a DataFrame).
#
# SERIESFILTERS_ZIG_TARGET: the Zig target, e.g. x86_64-linux-gnu.2.17 or aarch64-linux-gnu.2.17.
# SERIESFILTERS_ZIG: the zig program (ziglang's own, `python -m ziglang` runs it).
# Each from the CMake command line or, where pip builds (scikit-build-core), the environment.
if(NOT DEFINED SERIESFILTERS_ZIG_GCC AND DEFINED ENV{SERIESFILTERS_ZIG_GCC})
  set(SERIESFILTERS_ZIG_GCC $ENV{SERIESFILTERS_ZIG_GCC})
endif()
set(ENV{SERIESFILTERS_ZIG_GCC} "${SERIESFILTERS_ZIG_GCC}")
foreach(setting SERIESFILTERS_ZIG_TARGET SERIESFILTERS_ZIG)
  if(NOT DEFINED ${setting} AND DEFINED ENV{${setting}})
    set(${setting} $ENV{${setting}})
  endif()
  if(NOT ${setting})
    message(FATAL_ERROR "zig-toolchain.cmake needs ${setting}")
  endif()
endforeach()
# try_compile projects read this file again: they get the settings too.
set(ENV{SERIESFILTERS_ZIG_TARGET} ${SERIESFILTERS_ZIG_TARGET})
set(ENV{SERIESFILTERS_ZIG} ${SERIESFILTERS_ZIG})

string(REGEX MATCH "^[^-]+" processor ${SERIESFILTERS_ZIG_TARGET})
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${processor})

# One small script per tool, since CMake takes a compiler as one program.
string(MAKE_C_IDENTIFIER ${SERIESFILTERS_ZIG_TARGET} tag)
set(wrappers ${CMAKE_CURRENT_BINARY_DIR}/zig-${tag})
set(target_flags "-target ${SERIESFILTERS_ZIG_TARGET} -mcpu=baseline")
foreach(tool cc c++ ar ranlib)
  set(flags "")
  set(gcc_compiles "")
  if(tool MATCHES "^c")
    set(flags ${target_flags})
    if(SERIESFILTERS_ZIG_GCC)
      string(REGEX REPLACE "g\\+\\+$" "gcc" gcc ${SERIESFILTERS_ZIG_GCC})
      if(tool STREQUAL "c++")
        set(gcc ${SERIESFILTERS_ZIG_GCC})
      endif()
      # A compile (-c) of any source but the compiled module's Python units (those with
      # Py_LIMITED_API) goes to g++.
      set(gcc_compiles "case \" $* \" in *\" -c \"*) case \"$*\" in *-DPy_LIMITED_API=*) ;; *) exec \"${gcc}\" \"$@\" ;; esac ;; esac\n")
    endif()
  endif()
  file(CONFIGURE OUTPUT ${wrappers}/${tool}
       CONTENT "#!/bin/sh\n${gcc_compiles}exec \"${SERIESFILTERS_ZIG}\" ${tool} ${flags} \"$@\"\n")
  file(CHMOD ${wrappers}/${tool} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
set(CMAKE_C_COMPILER ${wrappers}/cc)
set(CMAKE_CXX_COMPILER ${wrappers}/c++)
set(CMAKE_AR ${wrappers}/ar CACHE FILEPATH "" FORCE)
set(CMAKE_RANLIB ${wrappers}/ranlib CACHE FILEPATH "" FORCE)
# Stripped as they are linked (lld's --strip-all keeps the dynamic symbols): the host's strip may
# not read another architecture's objects.
set(CMAKE_STRIP /bin/true CACHE FILEPATH "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,--strip-all")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-Wl,--strip-all")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
