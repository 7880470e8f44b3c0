# Small helpers shared by every folder's CMakeLists.txt.

# bg_add_unit_test(NAME SOURCES... LIBS...): a GoogleTest program registered with
# ctest under the label "unit" (the sanitizer build runs exactly these).
function(bg_add_unit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS unit)
endfunction()

# bg_add_labelled_test(NAME LABEL COMMAND...): any other test (integration, e2e).
function(bg_add_labelled_test name label)
  add_test(NAME ${name} COMMAND ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS ${label})
endfunction()
