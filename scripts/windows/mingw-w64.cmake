# CMake toolchain file for x86_64-w64-mingw32 (Debian's g++-mingw-w64-x86-64-posix). Used both to
# cross-build Qt and the libraries in scripts/windows/toolchain.sh and to build the program in
# scripts/windows/build.sh. VELORA_WINDOWS_PREFIX (environment or cache) names the folder that
# holds the cross-built Qt, QCustomPlot and libsodium.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VELORA_MINGW_TRIPLE x86_64-w64-mingw32)

# The posix thread model: Qt and std::thread need it (the win32 variant lacks std::mutex in g++ 12).
set(CMAKE_C_COMPILER ${VELORA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELORA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VELORA_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${VELORA_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VELORA_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT VELORA_WINDOWS_PREFIX AND DEFINED ENV{VELORA_WINDOWS_PREFIX})
  set(VELORA_WINDOWS_PREFIX "$ENV{VELORA_WINDOWS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${VELORA_MINGW_TRIPLE})
if(VELORA_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${VELORA_WINDOWS_PREFIX}")
  list(APPEND CMAKE_PREFIX_PATH "${VELORA_WINDOWS_PREFIX}")
endif()
# Header-only packages of the build machine (nlohmann/json) are found by explicit hints in the
# callers; programs (moc, rcc, lrelease) come from the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Keep VELORA_WINDOWS_PREFIX alive in try_compile projects.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELORA_WINDOWS_PREFIX)
