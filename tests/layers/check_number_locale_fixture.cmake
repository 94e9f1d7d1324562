# cmake -DCHECKER=<check_number_locale.sh> -DFIXTURE=<tree> -P check_number_locale_fixture.cmake
# The number-locale check must fail on the fixture tree and name exactly its calls that go
# through the locale, one line each, leaving the integer formats, the texts with a "%",
# the classic-locale stream and the formatter itself alone.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND bash "${CHECKER}" "${FIXTURE}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(APPEND out "${err}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with locale-dependent number calls:\n${out}")
endif()
string(REGEX MATCHALL "src/[a-z_/]+\\.(h|cpp):[0-9]+" found "${out}")
list(SORT found COMPARE NATURAL)
set(expected src/low/bad.cpp:10 src/low/bad.cpp:13 src/low/bad.cpp:14 src/low/bad.cpp:15
             src/low/bad.cpp:16 src/low/bad.cpp:19 src/low/bad.cpp:22)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "wrong report:\n${out}")
endif()
