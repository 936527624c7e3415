# Replays a stored game headless, twice, and compares what the program prints
# each time with the line stored beside it:
# cmake -DROCKBORE=... -DREPLAY=NAME.rbr -P check.cmake
string(REGEX REPLACE "\\.rbr$" ".hash" expected_file "${REPLAY}")
file(READ "${expected_file}" expected)
foreach(run 1 2)
  execute_process(COMMAND "${ROCKBORE}" --replay "${REPLAY}" --headless
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "replay ${run} of ${REPLAY} (exit ${status}):\n${out}${err}"
                        "expected:\n${expected}If the game's behaviour changed on purpose, "
                        "tests/replays/refresh writes the new hashes.")
  endif()
endforeach()
