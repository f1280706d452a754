# zelk_add_test_program(<name> UNITS <test sources...> LIBS <targets...>
#                       [NO_LEAK_CHECK] [LEAK_CHECKED <test sources...>] [QT])
# Builds one GoogleTest program of the units (the <unit>_test.cpp files of a
# folder) and registers each unit with CTest under its folder and name
# (tests/translator/targets/step7/step7_build_test.cpp: translator_targets_
# step7_build_test): CTest runs a unit's tests in a process of their own. One more entry, <name>_units, fails when a test of
# the program is written in none of the units.
# NO_LEAK_CHECK: for programs that open an embedded Firebird database, whose
# engine makes LeakSanitizer fail at process exit; the units named after
# LEAK_CHECKED keep the check. QT: the offscreen platform.
#
# The units are compiled in batches of up to ZELK_TEST_BATCH_SIZE, one
# generated file including each unit by its path below tests/ (a unity build:
# the headers the units share are compiled once per batch). Names at file
# level must therefore differ between the units of a folder; a unit's
# helpers stay in its own (anonymous) namespace with names of their own.
set(ZELK_TEST_BATCH_SIZE 8 CACHE STRING "Test units compiled together in one file")
# A unit that hangs (a window waiting for an answer no test gives) fails
# after this many seconds instead of holding the whole run.
set(ZELK_TEST_TIMEOUT 300 CACHE STRING "Seconds a test unit may run")

function(zelk_add_test_program name)
  cmake_parse_arguments(ARG "NO_LEAK_CHECK;QT" "" "UNITS;LIBS;LEAK_CHECKED" ${ARGN})
  list(SORT ARG_UNITS)
  set(batches "")
  set(content "")
  set(count 0)
  list(LENGTH ARG_UNITS total)
  foreach(src ${ARG_UNITS})
    file(RELATIVE_PATH unit ${PROJECT_SOURCE_DIR}/tests ${src})
    string(APPEND content "#include \"${unit}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR in_batch "${count} % ${ZELK_TEST_BATCH_SIZE}")
    if(in_batch EQUAL 0 OR count EQUAL total)
      list(LENGTH batches number)
      set(batch ${CMAKE_CURRENT_BINARY_DIR}/${name}_batch${number}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "// Generated: the units of one batch.\n${content}")
      list(APPEND batches ${batch})
      set(content "")
    endif()
  endforeach()
  add_executable(${name} ${batches} ${ARG_UNITS})
  set_source_files_properties(${ARG_UNITS} PROPERTIES HEADER_FILE_ONLY ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zelk_test_main GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE zelk_test_qt_settings)
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${folder}_")
  set(all_units "")
  foreach(src ${ARG_UNITS})
    file(RELATIVE_PATH unit ${PROJECT_SOURCE_DIR}/tests ${src})
    list(APPEND all_units ${unit})
    get_filename_component(base ${src} NAME_WE)
    set(env "")
    if(ARG_NO_LEAK_CHECK AND NOT src IN_LIST ARG_LEAK_CHECKED)
      list(APPEND env "ASAN_OPTIONS=detect_leaks=0")
    endif()
    if(ARG_QT)
      list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    add_test(NAME ${prefix}${base} COMMAND ${name} --unit=${unit})
    set_tests_properties(${prefix}${base} PROPERTIES TIMEOUT ${ZELK_TEST_TIMEOUT})
    if(env)
      set_tests_properties(${prefix}${base} PROPERTIES ENVIRONMENT "${env}")
    endif()
  endforeach()
  list(JOIN all_units "," units_arg)
  add_test(NAME ${name}_units COMMAND ${name} --units=${units_arg})
  set_tests_properties(${name}_units PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endfunction()

# zelk_use_allocator(<target>): the program allocates through jemalloc (the
# README says why) where the build found it; builds under the sanitizers keep
# theirs.
function(zelk_use_allocator target)
  if(ZELK_JEMALLOC_LIBRARY AND NOT ZELK_SANITIZE)
    target_link_libraries(${target} PRIVATE -Wl,--push-state,--no-as-needed
                          ${ZELK_JEMALLOC_LIBRARY} -Wl,--pop-state)
  endif()
endfunction()

# zelk_add_bench(<name> SOURCES <files...> LIBS <targets...>)
function(zelk_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  zelk_use_allocator(${name})
endfunction()
