# Unpacks the player's Windows zip into a fresh folder and plays from there:
#   cmake -DZIP=... -DFOLDER=... -DEMULATOR=wine -DSCENARIO=... -P windows_zip.cmake
# The zip holds the program, SDL's DLLs, the assets, README.txt and the
# libraries' licences; the unpacked program runs a scenario, and started as a
# game (on SDL's offscreen and dummy drivers, for three seconds) it loads every
# sprite, sound and font from its own folder without a complaint.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
file(ARCHIVE_EXTRACT INPUT ${ZIP} DESTINATION ${FOLDER})
set(root ${FOLDER}/rockbore)
foreach(file
    rockbore.exe SDL2.dll SDL2_image.dll SDL2_ttf.dll SDL2_mixer.dll README.txt
    assets/sprites/player.png assets/sounds/sound_background_default.ogg
    assets/sounds/player_mines_block.ogg assets/fonts/DejaVuSans.ttf
    licences/SDL2.txt licences/SDL2_image.txt licences/SDL2_ttf.txt licences/SDL2_mixer.txt
    licences/FreeType.txt licences/DejaVu-fonts.txt)
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "not in the zip: rockbore/${file}")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)
expect_to_play("unpacked into ${FOLDER}" ${root}/rockbore.exe ${SCENARIO} ${FOLDER}/saves 3)
message(STATUS "unpacked ${ZIP} into ${FOLDER} and played from there")
