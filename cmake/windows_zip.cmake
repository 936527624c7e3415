# Packs the Windows game: a folder rockbore/ with rockbore.exe, the DLLs it
# needs, its assets, README.txt and the licences of the bundled libraries,
# zipped. Run by the windows_zip target (cmake/windows.cmake).
string(REPLACE "," ";" DLLS "${DLLS}")
string(REPLACE "," ";" ASSET_DIRS "${ASSET_DIRS}")
set(root ${PACKAGE}/rockbore)
file(REMOVE_RECURSE ${PACKAGE})
file(REMOVE ${ZIP})
file(MAKE_DIRECTORY ${root}/assets ${root}/licences)
file(COPY ${PROGRAM} ${DLLS} DESTINATION ${root})
foreach(dir ${ASSET_DIRS})
  file(COPY ${ASSETS}/${dir} DESTINATION ${root}/assets)
endforeach()
file(GLOB licences ${LICENCES}/*)
file(COPY ${licences} DESTINATION ${root}/licences)
file(COPY_FILE ${ASSETS}/fonts/LICENSE ${root}/licences/DejaVu-fonts.txt)
# Windows' Notepad wants CRLF line ends.
file(READ ${README} text)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${root}/README.txt "${text}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip rockbore
                WORKING_DIRECTORY ${PACKAGE} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not write ${ZIP}")
endif()
