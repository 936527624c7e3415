# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads
# flavour, which std::thread and std::mutex need). The libraries come from
# ROCKBORE_WINDOWS_PREFIX (scripts/windows builds them there); test programs
# run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

set(ROCKBORE_WINDOWS_PREFIX "$ENV{ROCKBORE_WINDOWS_PREFIX}" CACHE PATH
    "Where the Windows builds of SDL2 and its companion libraries are installed")
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${ROCKBORE_WINDOWS_PREFIX})
# The checks CMake compiles on the side read this file again: give them the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ROCKBORE_WINDOWS_PREFIX)
# pkg-config sees the Windows libraries only, on every configure (a rebuild
# that configures again included).
if(ROCKBORE_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${ROCKBORE_WINDOWS_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ROCKBORE_WINE NAMES wine wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(ROCKBORE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ROCKBORE_WINE})
endif()
