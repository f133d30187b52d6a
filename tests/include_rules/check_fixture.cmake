# Runs the include rules' check (cmake/IncludeRules.cmake) over the fixture tree, which breaks each rule once
# (every library's layers, the network thread's in both ways, the application's place, the core's, a circle of
# two folders and one of three, the same include twice in one file, a header the build makes) and each other spelling of an
# include of ours once (angle brackets, beside the file, "../", "client/../") beside includes that each rule
# allows. The check must fail, print exactly the lines of expected.txt, and leave its stamp unwritten.
#   cmake -DCHECK=<IncludeRules.cmake> -DFIXTURE=<tree> -DEXPECTED=<file> -DSTAMP=<file> -P check_fixture.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE "${STAMP}")
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURE} -DSTAMP=${STAMP} -P ${CHECK}
                RESULT_VARIABLE result ERROR_VARIABLE printed)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks every rule:\n${printed}")
endif()
if(EXISTS "${STAMP}")
  message(FATAL_ERROR "the check failed but wrote its stamp")
endif()

# The check's own report lines, each a line of its own starting with the file's path from the tree: CMake's lines
# around them name the script by its full path, which may hold "src/" anywhere.
string(REPLACE ";" "," printed "${printed}")
string(REGEX MATCHALL "[^\n]+" printed_lines "${printed}")
set(reported "")
foreach(line IN LISTS printed_lines)
  if(line MATCHES "^src/[^ :]+:[0-9]+: [<\"]")
    list(APPEND reported "${line}")
  endif()
endforeach()
file(STRINGS "${EXPECTED}" expected)
set(faults "")
foreach(line IN LISTS expected)
  if(NOT line IN_LIST reported)
    string(APPEND faults "not reported: ${line}\n")
  endif()
endforeach()
foreach(line IN LISTS reported)
  if(NOT line IN_LIST expected)
    string(APPEND faults "reported, not expected: ${line}\n")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
