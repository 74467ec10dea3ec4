# Runs KAVRA_OPT --canonicalize on INPUT and pipes its output into FileCheck
# with INPUT's CHECK lines; fails when either fails.
execute_process(
  COMMAND ${KAVRA_OPT} --canonicalize ${INPUT}
  COMMAND ${FILECHECK} ${INPUT}
  RESULTS_VARIABLE results)
if(NOT results STREQUAL "0;0")
  message(FATAL_ERROR "kavra-opt | FileCheck exited with ${results}")
endif()
