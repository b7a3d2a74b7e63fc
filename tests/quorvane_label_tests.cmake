# Read by CTest after a test program's tests are listed: each test gets the
# labels of the files that define its suite (the name before the dot, after
# the parameter's prefix: `pipes/session.writes_exactly_the_transcript/quit`
# is of the suite `session`). quorvane_test_list and quorvane_labels_of_SUITE
# come from the file that includes this one (tests/CMakeLists.txt writes it).
foreach(test IN LISTS quorvane_test_list)
  string(REGEX REPLACE "^([^/.]*/)?([^./]*)\\..*$" "\\2" suite "${test}")
  if(DEFINED quorvane_labels_of_${suite})
    set_tests_properties("${test}" PROPERTIES LABELS "${quorvane_labels_of_${suite}}")
  else()
    message(WARNING "${test}: no test file defines the suite ${suite}, so it has no label")
  endif()
endforeach()
