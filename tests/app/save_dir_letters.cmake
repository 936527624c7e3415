# A save folder named with letters outside ASCII, given on the command line,
# is the folder the program saves in, by that very name (on Windows the
# command line and the path pass through UTF-16).
# Run as: cmake -DROCKBORE=... [-DEMULATOR=wine] -DFOLDER=... -P save_dir_letters.cmake
set(saves "${FOLDER}/Zoë 存档 Ж")
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
file(WRITE ${FOLDER}/save.scn "ini write Player1 player_money 5\nexpect ini(Player1,player_money) == 5\n")
# Wine reads the command line in the terminal's character set.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
                        ${EMULATOR} ${ROCKBORE} --script ${FOLDER}/save.scn --save-dir ${saves}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the script failed (${rc}):\n${out}${err}")
endif()
file(GLOB saved "${saves}/*.ini")
list(LENGTH saved n)
if(NOT n EQUAL 1)
  file(GLOB_RECURSE anything ${FOLDER}/*)
  message(FATAL_ERROR "no save in ${saves}; the folder holds: ${anything}")
endif()
file(READ ${saved} text)
if(NOT text MATCHES "player_money=5")
  message(FATAL_ERROR "the save in ${saves} lacks the money:\n${text}")
endif()
