include(GoogleTest)

# One test executable per module: vandel_add_test(<name> SOURCES ... LIBS ... [TWO_PROCESSORS <filter>]).
# Tests matching the Google Test filter of TWO_PROCESSORS keep two processors busy (the client as its own
# process, the test server and a private X server): ctest counts them so, so that a run on a small machine never
# crowds them into their time-outs.
function(vandel_add_test name)
  cmake_parse_arguments(ARG "" "TWO_PROCESSORS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  vandel_group_test_sources(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Every test file parses the test framework and the standard library: once per executable instead.
  target_precompile_headers(${name} PRIVATE ${vandel_common_headers} <gmock/gmock.h> <gtest/gtest.h>)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  # Building a test checks who includes whom first (the top-level include_rules), so that a test build alone
  # fails on an include that breaks the rules, as a full build does.
  add_dependencies(${name} include_rules)
  # Where the sources and the build (with its generated assets) are, as macros and for tools run by tests.
  target_compile_definitions(${name} PRIVATE
    VANDEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VANDEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(ARG_TWO_PROCESSORS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${ARG_TWO_PROCESSORS}"
      PROPERTIES ENVIRONMENT "VANDEL_BINARY_DIR=${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${ARG_TWO_PROCESSORS}"
      PROPERTIES ENVIRONMENT "VANDEL_BINARY_DIR=${CMAKE_BINARY_DIR}" PROCESSORS 2)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "VANDEL_BINARY_DIR=${CMAKE_BINARY_DIR}")
  endif()
endfunction()

# Test files compile in batches of up to eight from one folder: a feature's tests share their headers and
# fixtures, and adding a file regroups only its own folder. Files directly in the module's test directory form
# batches of their own; a file alone in its folder compiles by itself. Names local to a test file must therefore
# not clash with those of the files beside it.
function(vandel_group_test_sources name)
  get_target_property(unity ${name} UNITY_BUILD)
  if(NOT unity)
    return()
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD_MODE GROUP)
  set(folders)
  foreach(source ${ARGN})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE relative)
    if(relative MATCHES "^\\.\\.")
      continue()  # shared with other executables: compiled by itself
    endif()
    string(REGEX MATCH "^[^/]+/" folder "${relative}")
    string(REGEX REPLACE "[^A-Za-z0-9_]" "" folder "_${folder}")
    list(APPEND folders ${folder})
    list(APPEND sources_${folder} ${path})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(folder ${folders})
    list(LENGTH sources_${folder} count)
    if(count LESS 2)
      continue()
    endif()
    # As many batches as eight files a batch needs, filled evenly (nine files: five and four).
    math(EXPR batches "(${count} + ${CMAKE_UNITY_BUILD_BATCH_SIZE} - 1) / ${CMAKE_UNITY_BUILD_BATCH_SIZE}")
    set(index 0)
    foreach(path ${sources_${folder}})
      math(EXPR batch "${index} * ${batches} / ${count}")
      set_source_files_properties(${path} PROPERTIES UNITY_GROUP "${name}${folder}_${batch}")
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
endfunction()

# A module library: vandel_add_library(<target> SOURCES ... PUBLIC_LIBS ... PRIVATE_LIBS ...).
function(vandel_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# A test executable made of every *_test.cpp in the calling directory, so several people can add test files
# to one module's directory without editing its CMakeLists.txt.
function(vandel_add_globbed_test name)
  cmake_parse_arguments(ARG "" "TWO_PROCESSORS" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  if(sources)
    vandel_add_test(${name} SOURCES ${sources} ${support} LIBS ${ARG_LIBS} TWO_PROCESSORS "${ARG_TWO_PROCESSORS}")
  endif()
endfunction()

# A Google Benchmark executable: vandel_add_bench(<name> SOURCES ... LIBS ...).
function(vandel_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  set_property(GLOBAL APPEND PROPERTY VANDEL_BENCHMARKS ${name})
endfunction()
