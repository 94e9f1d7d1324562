# cmake -DCHECKER=<check_step_comments.sh> -DFIXTURE=<tree> -P check_step_comments_fixture.cmake
# The step-comment check must fail on the fixture tree and name exactly its bare step
# numbers, its comments labelled with one ("// 8. 0.") and its references to numbered
# steps, leaving the comments that say what the code does (numbers, sizes and trailing
# indices included) alone.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND bash "${CHECKER}" "${FIXTURE}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(APPEND out "${err}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with bare step numbers:\n${out}")
endif()
string(REGEX MATCHALL "src/[a-z_/]+\\.(h|cpp):[0-9]+" found "${out}")
list(SORT found COMPARE NATURAL)
set(expected src/low/bad.cpp:3 src/low/bad.cpp:5 src/low/bad.cpp:7 src/low/bad.cpp:8
             src/low/bad.cpp:9 src/low/bad.cpp:10 src/low/bad.cpp:11 src/low/bad.cpp:12
             src/low/bad.cpp:14 src/low/bad.cpp:15)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "wrong report:\n${out}")
endif()
