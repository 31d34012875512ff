# Writes the ctest entries of one test executable (run after each link of it).
# A sanitizer process costs its start-up and leak check, so ctest runs one
# process per gtest suite rather than one per test; with GROUP=case (the slow
# sweeps and random runs) one process per test, the tests of one parameter
# (a sweep row) together.
#   cmake -D EXE=... -D OUT=... -D LABEL=... -D GROUP=suite|case [-D COST=n] -P SvListTests.cmake
cmake_minimum_required(VERSION 3.18)
execute_process(COMMAND "${EXE}" --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE rc
                TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}):\n${listing}")
endif()

string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(groups "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    if(GROUP STREQUAL "suite")
      list(APPEND groups "${suite}|${suite}.*")
    endif()
  elseif(line MATCHES "^  (.+)$" AND GROUP STREQUAL "case")
    set(test "${CMAKE_MATCH_1}")
    if(test MATCHES "^[^/]+/(.+)$")
      list(APPEND groups "${suite}/${CMAKE_MATCH_1}|${suite}.*/${CMAKE_MATCH_1}")
    else()
      list(APPEND groups "${suite}.${test}|${suite}.${test}")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES groups)

set(script "")
foreach(group IN LISTS groups)
  string(REGEX REPLACE "\\|.*" "" name "${group}")
  string(REGEX REPLACE ".*\\|" "" filter "${group}")
  string(APPEND script "add_test([==[${name}]==] [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n")
  string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES LABELS ${LABEL}")
  if(COST)
    string(APPEND script " COST ${COST}")
  endif()
  string(APPEND script ")\n")
endforeach()
file(WRITE "${OUT}" "${script}")
