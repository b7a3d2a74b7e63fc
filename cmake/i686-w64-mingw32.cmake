# 32-bit Windows, the program's home platform. Floating point in SSE2
# registers, so that double arithmetic is rounded to double as on every other
# build (the x87 unit would carry it out in extended precision): CMakeLists.txt
# asks for it on every 32-bit x86 target.
set(mingw_w64_triplet i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
