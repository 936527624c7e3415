# The web build (emcmake; scripts/web sets it up): the page in web/ of the
# build folder, and the scenario console for Node beside it.

# Flags with a "$" in them do not survive the shells that CMake and Ninja
# run the link through, so the link options go in response files.
set(ROCKBORE_WEB_PAGE_FLAGS "${CMAKE_BINARY_DIR}/web-page.rsp")
set(ROCKBORE_WEB_PRELOADS "")
set(ROCKBORE_WEB_ASSET_GLOBS "")
foreach(dir ${ROCKBORE_ASSET_DIRS})
  string(APPEND ROCKBORE_WEB_PRELOADS
    "--preload-file ${CMAKE_SOURCE_DIR}/assets/${dir}@/assets/${dir}\n")
  list(APPEND ROCKBORE_WEB_ASSET_GLOBS ${CMAKE_SOURCE_DIR}/assets/${dir}/*)
endforeach()
file(WRITE ${ROCKBORE_WEB_PAGE_FLAGS} "\
-sALLOW_MEMORY_GROWTH=1
-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall
-sEXPORTED_RUNTIME_METHODS=addRunDependency,removeRunDependency
-lidbfs.js
--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
--pre-js ${CMAKE_SOURCE_DIR}/web/webgl.js
${ROCKBORE_WEB_PRELOADS}")
set_target_properties(rockbore PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web)
target_compile_definitions(rockbore PRIVATE ROCKBORE_WEB_PAGE)
target_link_options(rockbore PRIVATE "@${ROCKBORE_WEB_PAGE_FLAGS}")
set_property(TARGET rockbore APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/pre.js ${CMAKE_SOURCE_DIR}/web/webgl.js ${ROCKBORE_WEB_PAGE_FLAGS})
file(GLOB_RECURSE ROCKBORE_WEB_ASSETS CONFIGURE_DEPENDS ${ROCKBORE_WEB_ASSET_GLOBS})
set_property(TARGET rockbore APPEND PROPERTY LINK_DEPENDS ${ROCKBORE_WEB_ASSETS})

# The page around the canvas, its manifest and icons, and the service worker
# that keeps them for offline play (written after each link, with the hashes
# of the files it caches).
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/web/index.html COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
  ${CMAKE_BINARY_DIR}/web/manifest.webmanifest COPYONLY)
foreach(icon rockbore-192 rockbore-512 rockbore-maskable-192 rockbore-maskable-512)
  configure_file(${CMAKE_SOURCE_DIR}/assets/icons/${icon}.png
    ${CMAKE_BINARY_DIR}/web/icons/${icon}.png COPYONLY)
endforeach()
add_custom_command(TARGET rockbore POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/web/sw.js -DPAGE=${CMAKE_BINARY_DIR}/web
          -P ${CMAKE_SOURCE_DIR}/web/stamp.cmake
  VERBATIM)
# A change to the page or the worker alone must stamp again: relink.
set_property(TARGET rockbore APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
  ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/stamp.cmake)

# The scenario console under Node: node --no-experimental-fetch rockbore_console.js --script FILE
set(ROCKBORE_WEB_NODE_FLAGS "${CMAKE_BINARY_DIR}/web-node.rsp")
file(WRITE ${ROCKBORE_WEB_NODE_FLAGS} "\
-sALLOW_MEMORY_GROWTH=1
-sNODERAWFS=1
-sEXIT_RUNTIME=1
-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall
")
# The console throws and catches its script errors, so it is built with
# exceptions, and so is every library under it: one program, one mode, and a
# throw unwinds only through code built to unwind.
foreach(lib engine engine_headless engine_sdl game console)
  get_target_property(sources ${lib} SOURCES)
  add_library(${lib}_except STATIC ${sources})
  target_include_directories(${lib}_except PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${lib}_except PRIVATE -fexceptions)
endforeach()
target_link_libraries(engine_headless_except PUBLIC engine_except)
target_link_libraries(engine_sdl_except PUBLIC engine_except engine_headless_except PkgConfig::SDL2)
target_link_libraries(game_except PUBLIC engine_except)
target_link_libraries(console_except PUBLIC game_except engine_headless_except)
add_executable(rockbore_console app/main.cpp)
target_compile_options(rockbore_console PRIVATE -fexceptions)
target_link_options(rockbore_console PRIVATE -fexceptions)
target_link_libraries(rockbore_console PRIVATE console_except engine_sdl_except)
target_compile_definitions(rockbore_console PRIVATE ${ROCKBORE_ASSET_PLACES})
target_link_options(rockbore_console PRIVATE "@${ROCKBORE_WEB_NODE_FLAGS}")

# The web benchmark's floor (tests/web/bench.mjs): an SDL loop that only clears
# and presents, in build-web/bench/ beside the page's folder.
add_executable(empty_loop tests/web/empty_loop.cpp)
target_link_libraries(empty_loop PRIVATE PkgConfig::SDL2)
set_target_properties(empty_loop PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
set(ROCKBORE_WEB_LOOP_FLAGS "${CMAKE_BINARY_DIR}/web-loop.rsp")
file(WRITE ${ROCKBORE_WEB_LOOP_FLAGS} "\
-sALLOW_MEMORY_GROWTH=1
-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall
")
target_link_options(empty_loop PRIVATE "@${ROCKBORE_WEB_LOOP_FLAGS}")
configure_file(${CMAKE_SOURCE_DIR}/tests/web/empty_loop.html
  ${CMAKE_BINARY_DIR}/bench/empty_loop.html COPYONLY)
