# cmake [-DPROGRAM=<test program>] -DLOCALE=<name, e.g. de_DE.UTF-8> -DLOCALE_DIR=<dir> -P run_under_locale.cmake
# Runs a test program with LANG and LC_ALL set to a locale whose numbers are written
# otherwise than in C ("1,5"). A locale the system lacks is built into LOCALE_DIR from the
# system's locale sources; without them the check says "locale unavailable" (a skip).
# Without PROGRAM it only makes the locale ready, for test entries that set LANG themselves.
cmake_minimum_required(VERSION 3.25)
if(NOT LOCALE OR NOT LOCALE_DIR)
  message(FATAL_ERROR "usage: cmake [-DPROGRAM=<exe>] -DLOCALE=<name> -DLOCALE_DIR=<dir> -P run_under_locale.cmake")
endif()

string(REGEX REPLACE "\\..*$" "" source "${LOCALE}")
string(REGEX REPLACE "^[^.]*\\." "" charmap "${LOCALE}")
string(TOLOWER "${LOCALE}" wanted)
string(REPLACE "utf-8" "utf8" wanted "${wanted}")

execute_process(COMMAND locale -a OUTPUT_VARIABLE known ERROR_QUIET)
string(TOLOWER "${known}" known)
set(env LANG=${LOCALE} LC_ALL=${LOCALE})
if(NOT known MATCHES "(^|\n)${wanted}(\n|$)")
  file(MAKE_DIRECTORY "${LOCALE_DIR}")
  execute_process(COMMAND localedef -i ${source} -f ${charmap} "${LOCALE_DIR}/${LOCALE}"
                  RESULT_VARIABLE built OUTPUT_QUIET ERROR_QUIET)
  if(NOT built EQUAL 0 OR NOT EXISTS "${LOCALE_DIR}/${LOCALE}")
    message("locale unavailable: ${LOCALE}")
    return()
  endif()
  list(APPEND env LOCPATH=${LOCALE_DIR})
endif()

if(NOT PROGRAM)
  message("locale ready: ${LOCALE}")
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} QT_QPA_PLATFORM=offscreen "${PROGRAM}" --gtest_brief=1
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} under ${LOCALE} failed (${result}):\n${output}")
endif()
