# The Windows build (cmake/mingw-w64.cmake; scripts/windows sets it up).
# SDL's DLLs are copied beside the programs in the build folder, so that the
# game and its tests run under Wine from there, and the windows_zip target packs
# what a player needs into rockbore-windows-x64.zip.
file(GLOB ROCKBORE_WINDOWS_DLLS ${ROCKBORE_WINDOWS_PREFIX}/bin/*.dll)
if(NOT ROCKBORE_WINDOWS_DLLS)
  message(FATAL_ERROR "no DLLs in ${ROCKBORE_WINDOWS_PREFIX}/bin: run scripts/windows")
endif()
file(COPY ${ROCKBORE_WINDOWS_DLLS} DESTINATION ${CMAKE_BINARY_DIR})

# A window of its own and no console beside it when started from Explorer.
target_link_options(rockbore PRIVATE -mwindows)

set(ROCKBORE_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/rockbore-windows-x64.zip)
list(TRANSFORM ROCKBORE_ASSET_DIRS PREPEND ${CMAKE_SOURCE_DIR}/assets/ OUTPUT_VARIABLE asset_dirs)
list(TRANSFORM asset_dirs APPEND /* OUTPUT_VARIABLE asset_globs)
file(GLOB ROCKBORE_WINDOWS_ASSETS CONFIGURE_DEPENDS ${asset_globs})
file(GLOB ROCKBORE_WINDOWS_LICENCES ${ROCKBORE_WINDOWS_PREFIX}/licences/*)
# Lists go to the packing script joined with commas: a ";" would split them.
string(REPLACE ";" "," dll_list "${ROCKBORE_WINDOWS_DLLS}")
string(REPLACE ";" "," asset_dir_list "${ROCKBORE_ASSET_DIRS}")
add_custom_command(OUTPUT ${ROCKBORE_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND}
    -DPACKAGE=${CMAKE_BINARY_DIR}/package -DZIP=${ROCKBORE_WINDOWS_ZIP}
    -DPROGRAM=$<TARGET_FILE:rockbore> -DDLLS=${dll_list}
    -DASSETS=${CMAKE_SOURCE_DIR}/assets -DASSET_DIRS=${asset_dir_list}
    -DLICENCES=${ROCKBORE_WINDOWS_PREFIX}/licences
    -DREADME=${CMAKE_SOURCE_DIR}/packaging/windows-README.txt
    -P ${CMAKE_SOURCE_DIR}/cmake/windows_zip.cmake
  DEPENDS rockbore ${ROCKBORE_WINDOWS_DLLS} ${ROCKBORE_WINDOWS_ASSETS} ${ROCKBORE_WINDOWS_LICENCES}
    ${CMAKE_SOURCE_DIR}/packaging/windows-README.txt ${CMAKE_SOURCE_DIR}/cmake/windows_zip.cmake
  COMMENT "Packing ${ROCKBORE_WINDOWS_ZIP}"
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${ROCKBORE_WINDOWS_ZIP})
