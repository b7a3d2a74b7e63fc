# Cross compiling for Windows with Debian's MinGW-w64 compilers (the POSIX
# thread variant). The including toolchain file sets mingw_w64_triplet and
# CMAKE_SYSTEM_PROCESSOR. The runtime is linked in statically, so the program
# needs only the DLLs that come with Windows itself.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${mingw_w64_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_w64_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_w64_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_w64_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# A release program carries no symbols.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
