# Runs tablegen and passes only when it fails with status 1 and prints the expected line.
#   cmake -DTABLEGEN=... -DMODE=stories|texts -DINPUT=file.json -DEXPECT=text -P ExpectViolation.cmake
execute_process(
  COMMAND "${TABLEGEN}" "${MODE}" "${INPUT}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "tablegen ended with status ${status}, not 1:\n${out}${err}")
endif()
string(FIND "${err}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "tablegen did not report \"${EXPECT}\":\n${err}")
endif()
