# One static library per source folder, one GoogleTest executable per test folder.

# trimora_library(<folder> [DEPS targets...])
# Builds trimora_<folder> (slashes become underscores) from the folder's own .cpp files
# (RECURSE: also its subfolders', for the sail library).
# A folder without sources yet gets no library; dependents skip it.
function(trimora_library folder)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" name "trimora_${folder}")
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
  endif()
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep} OR dep MATCHES "::")
      target_link_libraries(${name} PUBLIC ${dep})
    endif()
  endforeach()
endfunction()

# trimora_tests(<folder> [DEPS targets...])
# Builds test_<folder> from tests/<folder>/*.cpp, labelled with the folder name.
function(trimora_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" flat "${folder}")
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(exe test_${flat})
  add_executable(${exe} ${sources})
  target_link_libraries(${exe} PRIVATE trimora_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  # Test bodies are large macro expansions: lighter optimisation and line tables only
  # halve their compile time, which dominates a clean build.
  target_compile_options(${exe} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1 -g1>)
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep} OR dep MATCHES "::")
      target_link_libraries(${exe} PRIVATE ${dep})
    endif()
  endforeach()
  set(workdir "${CMAKE_BINARY_DIR}/testdata/${flat}")
  file(MAKE_DIRECTORY "${workdir}")
  target_compile_definitions(${exe} PRIVATE
    TRIMORA_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}/tests/${folder}"
    TRIMORA_TEST_WORK_DIR="${workdir}")
  gtest_discover_tests(${exe}
    WORKING_DIRECTORY "${workdir}"
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${folder}"
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${workdir}/config;HOME=${workdir}")
endfunction()
