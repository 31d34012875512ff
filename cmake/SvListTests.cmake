# Writes the ctest entries of one test executable (run after each link of it).
# A sanitizer process costs its start-up and leak check, so ctest runs one
# process per gtest suite rather than one per test; with GROUP=case (the slow
# sweeps and random runs) one process per test, the tests of one parameter
# (a sweep row) together.
# PARTS (name=n,...) names entries that would take minutes: each runs as n
# entries "name/part<k>of<n>", a process each with SV_TEST_PART=k/n, whose
# tests deal out their cases (tests/support/TestPart.h). They are the longest,
# so they start first. SPLIT (suite,...) names suites of a GROUP=suite
# executable whose tests each take long enough to be worth a process each.
#   cmake -D EXE=... -D OUT=... -D LABEL=... -D GROUP=suite|case [-D COST=n] [-D PARTS=...]
#         [-D SPLIT=...]
#         -P SvListTests.cmake
cmake_minimum_required(VERSION 3.18)
execute_process(COMMAND "${EXE}" --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE rc
                TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}):\n${listing}")
endif()

string(REPLACE "," ";" split "${SPLIT}")
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(groups "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    set(per_test OFF)
    if(GROUP STREQUAL "case" OR suite IN_LIST split)
      set(per_test ON)
      list(REMOVE_ITEM split "${suite}")
    else()
      list(APPEND groups "${suite}|${suite}.*")
    endif()
  elseif(line MATCHES "^  (.+)$" AND per_test)
    set(test "${CMAKE_MATCH_1}")
    if(test MATCHES "^[^/]+/(.+)$")
      list(APPEND groups "${suite}/${CMAKE_MATCH_1}|${suite}.*/${CMAKE_MATCH_1}")
    else()
      list(APPEND groups "${suite}.${test}|${suite}.${test}")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES groups)

string(REPLACE "," ";" parts "${PARTS}")
set(part_cost 2000)  # above the slow entries' COST
set(script "")
function(sv_entry name filter properties)
  string(APPEND script "add_test([==[${name}]==] [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n")
  string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES LABELS ${LABEL}${properties})\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()
foreach(group IN LISTS groups)
  string(REGEX REPLACE "\\|.*" "" name "${group}")
  string(REGEX REPLACE ".*\\|" "" filter "${group}")
  set(n 0)
  foreach(part IN LISTS parts)
    if(part MATCHES "^(.+)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL name)
      set(n ${CMAKE_MATCH_2})
      list(REMOVE_ITEM parts "${part}")
    endif()
  endforeach()
  if(n GREATER 1)
    foreach(k RANGE 1 ${n})
      sv_entry("${name}/part${k}of${n}" "${filter}" " COST ${part_cost} ENVIRONMENT SV_TEST_PART=${k}/${n}")
    endforeach()
  elseif(COST)
    sv_entry("${name}" "${filter}" " COST ${COST}")
  else()
    sv_entry("${name}" "${filter}" "")
  endif()
endforeach()
if(parts)
  message(FATAL_ERROR "${EXE} lists no entry ${parts} (PARTS)")
endif()
if(split)
  message(FATAL_ERROR "${EXE} lists no suite ${split} (SPLIT)")
endif()
file(WRITE "${OUT}" "${script}")
