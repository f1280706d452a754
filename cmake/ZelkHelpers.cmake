# zelk_add_test(<name> SOURCES <files...> LIBS <targets...> [NO_LEAK_CHECK] [QT])
# Builds one GoogleTest executable and registers its cases with CTest.
# NO_LEAK_CHECK: for executables that open an embedded Firebird database,
# whose engine makes LeakSanitizer fail at process exit.
function(zelk_add_test name)
  cmake_parse_arguments(ARG "NO_LEAK_CHECK;QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    ZELK_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  set(env "")
  if(ARG_NO_LEAK_CHECK)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0")
  endif()
  if(ARG_QT)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(env)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "${env}" DISCOVERY_EXTRA_ARGS "")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()

# zelk_add_bench(<name> SOURCES <files...> LIBS <targets...>)
function(zelk_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
