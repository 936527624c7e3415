# cmake --install: the program, its assets under share/rockbore (where it looks
# for them, beside bin/), a desktop entry and the icon in the hicolor theme.
install(TARGETS rockbore RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
list(TRANSFORM ROCKBORE_ASSET_DIRS PREPEND ${CMAKE_SOURCE_DIR}/assets/ OUTPUT_VARIABLE asset_dirs)
install(DIRECTORY ${asset_dirs} DESTINATION ${CMAKE_INSTALL_DATADIR}/rockbore)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/rockbore.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/rockbore-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME rockbore.png)
endforeach()
