# Fails unless the committed constant tables are exactly what the generator prints.
# Usage: cmake -DGENERATOR=<generate_elementary_tables> -DTABLES=<file> -P check_tables.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${GENERATOR}" OUTPUT_VARIABLE generated RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed")
endif()
file(READ "${TABLES}" committed)
if(NOT generated STREQUAL committed)
  message(FATAL_ERROR "${TABLES} differs from what ${GENERATOR} prints")
endif()
message(STATUS "${TABLES} is as generated")
