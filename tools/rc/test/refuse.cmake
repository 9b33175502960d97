# Runs the resource compiler on a script it must refuse: it fails, writes no output and names the
# file, the line and what was wrong (MESSAGE, a regular expression).
string(REPLACE "|" ";" args "${RC_ARGS}")
file(REMOVE ${OUT})
execute_process(COMMAND ${RC} ${args} ${IN} ${OUT} RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "rc accepted ${IN}")
endif()
if(EXISTS ${OUT})
  message(FATAL_ERROR "rc wrote ${OUT} for a script it refused")
endif()
if(NOT errors MATCHES "${MESSAGE}")
  message(FATAL_ERROR "rc's message for ${IN} does not match '${MESSAGE}':\n${errors}")
endif()
