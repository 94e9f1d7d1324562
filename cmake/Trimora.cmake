# One static library per source folder, one GoogleTest executable per test folder.
#
# A clean build is what CI pays for on every run, so each target is compiled in unity
# batches (TRIMORA_UNITY) with a precompiled header made of the outside headers its files
# include most (TRIMORA_PCH). Both are applied here, to every folder, new ones included.
# `scripts/build-cost.sh` (`make build-cost`) shows what each folder costs.

option(TRIMORA_UNITY "Compile each folder in unity batches" ON)
option(TRIMORA_PCH "Compile each folder with a precompiled header of its most used outside headers" ON)
set(TRIMORA_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per unity batch (0: the whole folder)")
# A test program's files share most of their headers and GoogleTest's templates, and a test
# edit rebuilds only its own program: one batch per folder halves their compile time.
set(TRIMORA_TEST_UNITY_BATCH_SIZE 0 CACHE STRING "Test files per unity batch (0: the whole folder)")
# Test programs carry no debug information unless asked: compiling and linking it costs a
# fifth of a clean build, and a failing case names its file and line without it.
option(TRIMORA_TEST_DEBUG_INFO "Build the test programs with line tables" OFF)
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=gold TRIMORA_GOLD_LINKER)

# The headers whose includers are batched apart from the other files of their target: a
# batch is rebuilt whole when any of its files needs it, so an edit of the zone node, the
# model header most included and most edited, would otherwise rebuild nearly every batch
# of the sail library and of each test program that opens a sail.
set(TRIMORA_UNITY_APART "sail/zones/ke_zones.h" CACHE STRING
  "Headers (relative to src/) whose including files get unity batches of their own")

# _trimora_reaches(<file> <out>): whether the file includes one of TRIMORA_UNITY_APART,
# directly or through headers of ours. Quoted includes are looked up beside the file, then
# under src/, tests/ and the project root. Answers are kept for the whole configure run.
function(_trimora_reaches file out)
  string(MAKE_C_IDENTIFIER "${file}" key)
  get_property(known GLOBAL PROPERTY _trimora_reach_${key} SET)
  if(known)
    get_property(answer GLOBAL PROPERTY _trimora_reach_${key})
    set(${out} ${answer} PARENT_SCOPE)
    return()
  endif()
  # A header reached again while it is being read (a cycle) counts as not reaching.
  set_property(GLOBAL PROPERTY _trimora_reach_${key} FALSE)
  set(answer FALSE)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(here "${file}" DIRECTORY)
  foreach(l IN LISTS lines)
    if(NOT l MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(found "")
    foreach(dir IN ITEMS "${here}" "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}")
      if(EXISTS "${dir}/${name}" AND NOT IS_DIRECTORY "${dir}/${name}")
        get_filename_component(found "${dir}/${name}" ABSOLUTE)
        break()
      endif()
    endforeach()
    if(found)
      file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/src" "${found}")
      if(rel IN_LIST TRIMORA_UNITY_APART)
        set(answer TRUE)
        break()
      endif()
      _trimora_reaches("${found}" sub)
      if(sub)
        set(answer TRUE)
        break()
      endif()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY _trimora_reach_${key} ${answer})
  set(${out} ${answer} PARENT_SCOPE)
endfunction()

# _trimora_batch_apart(<target> <files per unity batch> <source files...>)
# When some of the files reach a TRIMORA_UNITY_APART header and some do not, each kind is
# cut into batches of its own, in the files' order. The files that reach it share most of
# the model's headers, so their batches are twice the size: an edit of the header parses
# those again half as often. The kinds are found when CMake runs: a file that starts or
# stops including such a header keeps its batch until the next configure, which costs
# rebuild time only.
function(_trimora_batch_apart target batch)
  set(apart "")
  set(rest "")
  foreach(f IN LISTS ARGN)
    get_filename_component(abs "${f}" ABSOLUTE)
    _trimora_reaches("${abs}" hit)
    if(hit)
      list(APPEND apart "${f}")
    else()
      list(APPEND rest "${f}")
    endif()
  endforeach()
  if(NOT apart OR NOT rest)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  math(EXPR size_apart "${batch} * 2")
  set(size_rest ${batch})
  foreach(kind IN ITEMS apart rest)
    set(n 0)
    foreach(f IN LISTS ${kind})
      if(batch GREATER 0)
        math(EXPR k "${n} / ${size_${kind}}")
      else()
        set(k 0)
      endif()
      set_property(SOURCE "${f}" PROPERTY UNITY_GROUP "${target}_${kind}_${k}")
      math(EXPR n "${n} + 1")
    endforeach()
  endforeach()
endfunction()

# _trimora_speed_up(<target> <files per unity batch> <source files...>)
# Unity batches, and a precompiled header of the outside headers that at least a fifth of
# the files include (standard library, Qt classes) and of GoogleTest when a third do. Never
# a header of ours: a precompiled header is rebuilt, and every unit of its target with it,
# on any change of a header it holds, so one edit of a model header would rebuild the whole
# folder instead of the units that include it. System headers with a dot or a path (often
# behind a platform guard) stay out.
function(_trimora_speed_up target batch)
  set(files ${ARGN})
  list(LENGTH files nfiles)
  if(TRIMORA_UNITY AND nfiles GREATER 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${batch})
    _trimora_batch_apart(${target} ${batch} ${files})
    # A test fixture in an anonymous namespace is fine in its own file, but GCC warns once
    # the file is included into a batch.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(NOT TRIMORA_PCH OR nfiles LESS 3)
    return()
  endif()
  set(seen "")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
    set(in_file "")
    foreach(l IN LISTS lines)
      if(NOT l MATCHES "#[ \t]*include[ \t]*<([A-Za-z_0-9]+|gtest/gtest\\.h|gmock/gmock\\.h)>")
        continue()
      endif()
      # A bracketed name that is one of ours stays out too.
      if(EXISTS "${PROJECT_SOURCE_DIR}/src/${CMAKE_MATCH_1}" OR EXISTS "${PROJECT_SOURCE_DIR}/tests/${CMAKE_MATCH_1}")
        continue()
      endif()
      list(APPEND in_file "<${CMAKE_MATCH_1}>")
    endforeach()
    list(REMOVE_DUPLICATES in_file)
    foreach(h IN LISTS in_file)
      string(MAKE_C_IDENTIFIER "${h}" key)
      if(NOT DEFINED count_${key})
        set(count_${key} 0)
        list(APPEND seen "${h}")
      endif()
      math(EXPR count_${key} "${count_${key}} + 1")
    endforeach()
  endforeach()
  math(EXPR std_min "(${nfiles} + 4) / 5")
  math(EXPR gtest_min "(${nfiles} + 2) / 3")
  if(gtest_min LESS 2)
    set(gtest_min 2)
  endif()
  set(chosen "")
  foreach(h IN LISTS seen)
    string(MAKE_C_IDENTIFIER "${h}" key)
    if(h MATCHES "^<[^/]*>$")
      if(count_${key} GREATER_EQUAL std_min)
        list(APPEND chosen "${h}")
      endif()
    elseif(count_${key} GREATER_EQUAL gtest_min)
      list(APPEND chosen "${h}")
    endif()
  endforeach()
  if(chosen)
    target_precompile_headers(${target} PRIVATE ${chosen})
  endif()
endfunction()

# Moc runs only for the targets that declare Qt classes: the others skip the autogen step.
function(_trimora_automoc target)
  foreach(f IN LISTS ARGN)
    file(STRINGS "${f}" hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
    if(hits)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
      return()
    endif()
  endforeach()
endfunction()

# trimora_library(<folder> [RECURSE] [EXCLUDE subfolders...] [DEPS targets...] [PUBLIC_DEPS targets...])
# Builds trimora_<folder> (slashes become underscores) from the folder's own .cpp files
# (RECURSE: also its subfolders', for the sail library; EXCLUDE leaves out the subfolders
# that are libraries of their own).
# A folder without sources yet gets no library; dependents skip it.
# DEPS are linked PRIVATE, PUBLIC_DEPS PUBLIC (project libraries: their headers include ours).
function(trimora_library folder)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS;PUBLIC_DEPS;EXCLUDE" ${ARGN})
  string(REPLACE "/" "_" name "trimora_${folder}")
  set(dir "${PROJECT_SOURCE_DIR}/src/${folder}")
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${dir}/*.h")
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    file(GLOB headers CONFIGURE_DEPENDS "${dir}/*.h")
  endif()
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${dir}/${sub}/")
    list(FILTER headers EXCLUDE REGEX "^${dir}/${sub}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  foreach(dep IN LISTS ARG_PUBLIC_DEPS)
    if(TARGET ${dep} OR dep MATCHES "::")
      target_link_libraries(${name} PUBLIC ${dep})
    endif()
  endforeach()
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep} OR dep MATCHES "::")
      target_link_libraries(${name} PRIVATE ${dep})
    endif()
  endforeach()
  _trimora_automoc(${name} ${headers} ${sources})
  _trimora_speed_up(${name} ${TRIMORA_UNITY_BATCH_SIZE} ${sources})
endfunction()

# trimora_layer(<folder> [WINDOW] [RECURSE [EXCLUDE <subfolder>...] [LOWER <subfolder>...]]
#               [PUBLIC_USES <folder>...] [USES <folder>...] [<library>...] [PUBLIC <library>...])
# Declares the next folder of the layer order (src/CMakeLists.txt, one line each; the include
# check, cmake/check_layers.cmake, reads that order from there). PUBLIC_USES names the project
# folders below it that its headers include (linked PUBLIC), USES those only its sources
# include (PRIVATE); nothing else is linked. LOWER names the
# subfolders of a RECURSE folder that lie below the rest of it, lowest first (only the check
# reads it). WINDOW marks a window library: only window libraries and the program include
# its headers, and a library without it includes no Qt Widgets header. Outside libraries are PRIVATE (our headers keep them out) except after PUBLIC,
# and Qt's, whose classes the Qt folders' headers show.
set(TRIMORA_LIBS "")
set(TRIMORA_LAYER_FOLDERS "")
macro(trimora_layer folder)
  set(_tl_mode libs)
  set(_tl_recurse "")
  set(_tl_uses "")
  set(_tl_public_uses "")
  set(_tl_private "")
  set(_tl_public "")
  set(_tl_exclude "")
  foreach(_tl_arg ${ARGN})
    if(_tl_arg STREQUAL "RECURSE")
      set(_tl_recurse RECURSE)
    elseif(_tl_arg STREQUAL "WINDOW")
      # Only the include check reads it.
    elseif(_tl_arg MATCHES "^(EXCLUDE|LOWER)$")
      set(_tl_mode ${_tl_arg})
    elseif(_tl_arg MATCHES "^(USES|PUBLIC_USES)$")
      set(_tl_mode ${_tl_arg})
    elseif(_tl_arg STREQUAL "PUBLIC")
      set(_tl_mode public)
    elseif(_tl_mode STREQUAL "EXCLUDE" AND NOT _tl_arg MATCHES "::")
      list(APPEND _tl_exclude ${_tl_arg})
    elseif(_tl_mode STREQUAL "LOWER" AND NOT _tl_arg MATCHES "::")
      if(NOT IS_DIRECTORY "${PROJECT_SOURCE_DIR}/src/${folder}/${_tl_arg}")
        message(FATAL_ERROR "trimora_layer(${folder}): LOWER ${_tl_arg} is not a subfolder of it")
      endif()
    elseif(_tl_arg MATCHES "::")
      if(_tl_mode STREQUAL "public" OR _tl_arg MATCHES "^Qt6?::")
        list(APPEND _tl_public ${_tl_arg})
      else()
        list(APPEND _tl_private ${_tl_arg})
      endif()
    elseif(_tl_mode MATCHES "USES$")
      if(NOT _tl_arg IN_LIST TRIMORA_LAYER_FOLDERS)
        message(FATAL_ERROR "trimora_layer(${folder}): ${_tl_arg} is not a folder below it")
      endif()
      string(REPLACE "/" "_" _tl_lib "trimora_${_tl_arg}")
      if(_tl_mode STREQUAL "PUBLIC_USES")
        list(APPEND _tl_public_uses ${_tl_lib})
      else()
        list(APPEND _tl_uses ${_tl_lib})
      endif()
    else()
      message(FATAL_ERROR "trimora_layer(${folder}): unexpected ${_tl_arg}")
    endif()
  endforeach()
  trimora_library(${folder} ${_tl_recurse} EXCLUDE ${_tl_exclude}
    PUBLIC_DEPS ${_tl_public_uses} ${_tl_public} DEPS ${_tl_uses} ${_tl_private})
  string(REPLACE "/" "_" _tl_lib "trimora_${folder}")
  if(TARGET ${_tl_lib})
    list(PREPEND TRIMORA_LIBS ${_tl_lib})
  endif()
  list(APPEND TRIMORA_LAYER_FOLDERS ${folder})
endmacro()

# trimora_tests(<folder> [SHARDS n] [DEPS targets...])
# Builds test_<folder> from tests/<folder>/*.cpp and registers it with ctest as one entry,
# or as n entries that each run every n-th case (GoogleTest's sharding), labelled with
# the folder name. One process per case would spend more CPU starting Qt, GL and the
# static libraries than running the cases: one case alone is run with the program and
# --gtest_filter. Programs that run longer than about 20 s alone take a few shards, so
# they spread over the cores.
function(trimora_tests folder)
  cmake_parse_arguments(ARG "" "SHARDS" "DEPS" ${ARGN})
  string(REPLACE "/" "_" flat "${folder}")
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp")
  file(GLOB headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/*.h")
  if(NOT sources)
    return()
  endif()
  set(exe test_${flat})
  add_executable(${exe} ${sources})
  target_link_libraries(${exe} PRIVATE trimora_test_main trimora_test_support GTest::gtest GTest::gmock)
  # Test bodies are large macro expansions whose compile time dominates a clean build:
  # -Og compiles a batch in about three quarters of the time -O1 takes (the code under
  # test keeps the build's optimisation).
  if(TRIMORA_TEST_DEBUG_INFO OR TRIMORA_SANITIZE)
    target_compile_options(${exe} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Og -g1>)
  else()
    target_compile_options(${exe} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Og -g0>)
    # Nor the debug information of the libraries below: the linker skips it.
    target_link_options(${exe} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wl,--strip-debug>)
  endif()
  # gold links a test program in half the CPU of the default linker.
  if(TRIMORA_GOLD_LINKER)
    target_link_options(${exe} PRIVATE -fuse-ld=gold)
  endif()
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep} OR dep MATCHES "::")
      target_link_libraries(${exe} PRIVATE ${dep})
    endif()
  endforeach()
  set(workdir "${CMAKE_BINARY_DIR}/testdata/${flat}")
  file(MAKE_DIRECTORY "${workdir}")
  target_compile_definitions(${exe} PRIVATE
    TRIMORA_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}/tests/${folder}"
    TRIMORA_TEST_SOURCE_DIR_ROOT="${PROJECT_SOURCE_DIR}"
    TRIMORA_TEST_WORK_DIR="${workdir}")
  _trimora_automoc(${exe} ${headers} ${sources})
  _trimora_speed_up(${exe} ${TRIMORA_TEST_UNITY_BATCH_SIZE} ${sources})
  # Brief output: a failing case shows its full name and assertions, not among the lines
  # of every passing case (the program's main names a case that crashes). The software GL
  # renders the tests' small pictures in the calling thread: its worker threads, one a core,
  # cost more to start and hand over to than they draw (the pictures are the same).
  set(env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=${workdir}/config HOME=${workdir} GTEST_BRIEF=1
      LP_NUM_THREADS=0)
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${exe} COMMAND ${exe} WORKING_DIRECTORY "${workdir}")
    set_tests_properties(${exe} PROPERTIES LABELS "${folder}" ENVIRONMENT "${env}")
    _trimora_locale_twin(${exe} ${exe} ${flat} "${folder}" "${workdir}" "${env}")
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(i RANGE ${last})
    math(EXPR n "${i} + 1")
    set(name ${exe}.shard${n}of${ARG_SHARDS})
    add_test(NAME ${name} COMMAND ${exe} WORKING_DIRECTORY "${workdir}")
    # A high cost starts the long shards first when ctest has no timings of its own yet.
    set(shard_env "${env};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${i}")
    set_tests_properties(${name} PROPERTIES LABELS "${folder}" COST 100 ENVIRONMENT "${shard_env}")
    _trimora_locale_twin(${name} ${exe} ${flat} "${folder}" "${workdir}" "${shard_env}")
  endforeach()
endfunction()

# The same entry again under the decimal-comma locale (tests/CMakeLists.txt names the
# folders and the locale's environment), once the locale is ready. The two runs share the
# program's working folder and its file names, so they never run at the same time.
function(_trimora_locale_twin name exe flat folder workdir env)
  if(NOT flat IN_LIST TRIMORA_DECIMAL_COMMA_FOLDERS)
    return()
  endif()
  add_test(NAME ${name}.de_DE COMMAND ${exe} WORKING_DIRECTORY "${workdir}")
  set_tests_properties(${name}.de_DE PROPERTIES LABELS "${folder};locale" ENVIRONMENT "${env}"
    ENVIRONMENT_MODIFICATION "${TRIMORA_DECIMAL_COMMA_ENV}" FIXTURES_REQUIRED decimal_comma_locale
    RESOURCE_LOCK ${name})
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${name})
endfunction()
