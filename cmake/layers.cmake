# The include arrows the layers allow. The libraries of CMakeLists.txt keep the
# layers apart where they link (the game links the engine, never SDL); this
# keeps them apart where they include, which a link does not see.
#
# Run as: cmake -DSOURCE_DIR=<the source tree> -P layers.cmake
# Every offending #include is printed as "file: header (why)" and the run fails.
cmake_minimum_required(VERSION 3.25)

set(rule_folders "world|player|economy|hazards|sky|persistence|frontend")

# Each rule: the files it covers, the files among them it leaves out ("-" for
# none), the headers they may not include, and why.
set(rules
  "^engine/" -
  "^(core|${rule_folders}|app|tools)/"
  "the platform knows nothing of the game"

  "^(core|${rule_folders}|engine/headless)/|^engine/[^/]+$" -
  "^SDL"
  "only the SDL backend and the program include SDL"

  "^(core|${rule_folders}|engine)/" -
  "^app/"
  "only the program includes the program and its console"

  "^(${rule_folders})/" -
  "^core/(registry|session)\\.h$"
  "rules ask core/ for the scene numbers and the state record, not the glue that includes every folder"

  "^core/" "^core/(registry|session)\\.(h|cpp)$"
  "^(${rule_folders})/"
  "the state record, the kinds and the scenes sit below every rule folder"

  "^economy/" -
  "^frontend/"
  "the front end shows the economy, which knows nothing of it")

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/engine/*.cpp" "${SOURCE_DIR}/engine/*.h"
     "${SOURCE_DIR}/core/*.cpp" "${SOURCE_DIR}/core/*.h"
     "${SOURCE_DIR}/world/*.cpp" "${SOURCE_DIR}/world/*.h"
     "${SOURCE_DIR}/player/*.cpp" "${SOURCE_DIR}/player/*.h"
     "${SOURCE_DIR}/economy/*.cpp" "${SOURCE_DIR}/economy/*.h"
     "${SOURCE_DIR}/hazards/*.cpp" "${SOURCE_DIR}/hazards/*.h"
     "${SOURCE_DIR}/sky/*.cpp" "${SOURCE_DIR}/sky/*.h"
     "${SOURCE_DIR}/persistence/*.cpp" "${SOURCE_DIR}/persistence/*.h"
     "${SOURCE_DIR}/frontend/*.cpp" "${SOURCE_DIR}/frontend/*.h"
     "${SOURCE_DIR}/app/*.cpp" "${SOURCE_DIR}/app/*.h")
list(SORT sources)
if(NOT sources)
  message(FATAL_ERROR "no sources under ${SOURCE_DIR}")
endif()

set(found 0)
foreach(source IN LISTS sources)
  file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
    set(rest ${rules})
    while(rest)
      list(POP_FRONT rest files except forbidden why)
      if(source MATCHES "${files}" AND NOT (NOT except STREQUAL "-" AND source MATCHES "${except}")
         AND header MATCHES "${forbidden}")
        message(NOTICE "${source}: ${header} (${why})")
        math(EXPR found "${found} + 1")
      endif()
    endwhile()
  endforeach()
endforeach()

if(found GREATER 0)
  message(FATAL_ERROR "${found} includes run against the layers")
endif()
list(LENGTH sources count)
message(STATUS "${count} files, every include within the layers")
