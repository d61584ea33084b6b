# Compiler settings that keep every rounded bit as written: no contraction into fused
# multiply-adds, no fast-math reassociation, and SSE2 scalar arithmetic on 32-bit x86 instead of
# x87 extended precision. Applied to everything the project compiles, tests and models included.
include_guard(GLOBAL)

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  message(FATAL_ERROR "seriesfilters needs g++ or clang++ (got ${CMAKE_CXX_COMPILER_ID})")
endif()

add_compile_options(-ffp-contract=off -fno-fast-math)
# The library never reads errno, so sqrt can be the bare instruction, correctly rounded.
add_compile_options(-fno-math-errno)

if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "86")
  add_compile_options(-msse2 -mfpmath=sse)
endif()
