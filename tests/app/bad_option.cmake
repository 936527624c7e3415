# The program refuses a wrong command line with exit status 2 and a line on
# stderr naming the option, before it opens any window.
# Run as: cmake -DROCKBORE=path/to/rockbore [-DEMULATOR=wine] -P bad_option.cmake
function(expect_refused want)
  execute_process(COMMAND ${EMULATOR} ${ROCKBORE} ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE err
                  OUTPUT_VARIABLE out)
  string(REPLACE "\r\n" "\n" err "${err}")  # Windows ends text lines with CRLF
  if(NOT status EQUAL 2)
    message(FATAL_ERROR "${ARGN}: exit status ${status}, expected 2")
  endif()
  string(FIND "${err}" "rockbore: ${want}\nusage: rockbore" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${ARGN}: stderr was\n${err}")
  endif()
endfunction()

expect_refused("--scale takes a whole number from 1 to 16, not '99'" --scale 99)
expect_refused("unknown option '--bogus'" --bogus)
