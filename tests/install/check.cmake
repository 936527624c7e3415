# Installs the build into a fresh prefix and plays from the installed files:
#   cmake -DBUILD_DIR=... -DPREFIX=... -DSCENARIO=... -P check.cmake
# The installed program runs a scenario, and started as a game (on SDL's
# offscreen and dummy drivers, for two seconds) it loads every sprite, sound and
# font from the installed share folder without a complaint.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(program ${PREFIX}/bin/rockbore)
set(share ${PREFIX}/share)
foreach(path
    ${program}
    ${share}/rockbore/sprites/player.png
    ${share}/rockbore/sounds/sound_background_default.ogg
    ${share}/rockbore/sounds/player_mines_block.ogg
    ${share}/rockbore/fonts/DejaVuSans.ttf
    ${share}/applications/rockbore.desktop)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
foreach(size 16 24 32 48 64 128 256)
  if(NOT EXISTS ${share}/icons/hicolor/${size}x${size}/apps/rockbore.png)
    message(FATAL_ERROR "no ${size} px icon in the hicolor theme")
  endif()
endforeach()
file(READ ${share}/applications/rockbore.desktop entry)
foreach(line "Exec=rockbore" "Icon=rockbore" "Type=Application")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)
expect_to_play("installed into ${PREFIX}" ${program} ${SCENARIO} ${PREFIX}/saves 2)
message(STATUS "installed into ${PREFIX} and played from there")
