# Run after a test program is built: lists its tests and writes one CTest test per suite, so
# that a program whose start-up dominates (Qt) starts once per suite, not once per test.
# Inputs: EXE, OUT, LABEL, ENV, TIMEOUT (seconds a suite may run).
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ENV} ${EXE} --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed: ${rc}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
  # Suite lines start in column 0 and end with a dot (a trailing comment may follow).
  if(line MATCHES "^([A-Za-z_0-9/]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND content "add_test([=[${suite}]=] [=[${EXE}]=] [=[--gtest_filter=${suite}.*]=])\n")
    string(APPEND content "set_tests_properties([=[${suite}]=] PROPERTIES LABELS ${LABEL} TIMEOUT ${TIMEOUT} ENVIRONMENT [=[${ENV}]=])\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${content}")
