# Fails if the code of a built library holds a fused multiply-add (x86's vfmadd and kin, ARM64's
# fmadd, fmsub, fnmadd, fnmsub, fmla and fmls): the bits are those of separate roundings, on every
# platform. Usage: cmake -DOBJDUMP=<objdump> "-DLIBRARIES=<file>;<file>" -P check_no_fused_multiply_add.cmake
cmake_minimum_required(VERSION 3.25)
set(fused "v?fn?m(add|sub)[a-z0-9.]*|fml[as]")
set(failures "")
foreach(library IN LISTS LIBRARIES)
  execute_process(COMMAND "${OBJDUMP}" -d --no-show-raw-insn "${library}"
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR listing STREQUAL "")
    message(FATAL_ERROR "${OBJDUMP} failed on ${library}")
  endif()
  string(REGEX MATCHALL ":[ \t]+(${fused})[ \t][^\n]*" found "${listing}")
  list(LENGTH found count)
  if(count GREATER 0)
    list(SUBLIST found 0 5 first)
    string(APPEND failures "${library}: ${count} fused multiply-adds, such as\n  ${first}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH LIBRARIES checked)
message(STATUS "no fused multiply-add in ${checked} libraries")
