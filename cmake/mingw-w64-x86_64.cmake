# Cross-compiles the Windows program with mingw-w64 (posix thread model: the
# win32 model lacks std::thread and std::mutex in GCC 12).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VONTA_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VONTA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VONTA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VONTA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VONTA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test executables run through Wine; the wrapper bounds each run in time.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
