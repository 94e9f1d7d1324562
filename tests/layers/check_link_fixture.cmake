# cmake -DCHECKER=<check_link_layers.sh> -DLOW=<lib.a> -DHIGH=<lib.a> -P check_link_fixture.cmake
# The symbol check must fail on the fixture's two libraries and name exactly the one use
# of a symbol defined only above (the outside and downward uses pass).
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND bash "${CHECKER}" "${LOW}" "${HIGH}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a library calling up:\n${out}${err}")
endif()
set(expected
  "trimora_layers_fixture_low uses high_only(), defined only above it (in trimora_layers_fixture_high)\n")
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "wrong report:\n${out}${err}")
endif()
