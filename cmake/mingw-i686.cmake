# 32-bit Windows with MinGW-w64 (the -posix compilers carry std::thread and std::mutex).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VP_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${VP_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VP_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VP_MINGW_PREFIX}-windres)
set(CMAKE_DLLTOOL ${VP_MINGW_PREFIX}-dlltool)
set(CMAKE_OBJDUMP ${VP_MINGW_PREFIX}-objdump)
set(CMAKE_FIND_ROOT_PATH /usr/${VP_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# 32-bit programs cannot run on this machine: this build is compiled and its exports checked, not run.
