# What an installed or unpacked game must do, included by check.cmake and
# windows_zip.cmake: run a scenario, and started as a game (on SDL's offscreen
# and dummy drivers, for a few seconds) load every sprite, sound and font from
# where it stands without a complaint. EMULATOR, when set, runs the program
# (Wine for the Windows build); `where` names the place in the messages.
function(expect_to_play where program scenario saves seconds)
  get_filename_component(here ${saves} DIRECTORY)
  execute_process(COMMAND ${EMULATOR} ${program} --script ${scenario} --seed 1
                  WORKING_DIRECTORY ${here}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the program ${where} failed the scenario (${rc}):\n${out}${err}")
  endif()

  execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
                          timeout ${seconds} ${EMULATOR} ${program} --save-dir ${saves}
                  WORKING_DIRECTORY ${here}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 124)
    message(FATAL_ERROR "the game ${where} did not keep running (${rc}):\n${out}${err}")
  endif()
  if(err MATCHES "not loaded|not found")
    message(FATAL_ERROR "the game ${where} misses its assets:\n${err}")
  endif()
endfunction()
