# 64-bit Windows: for checking the Windows build under Wine on machines that
# cannot run 32-bit programs.
set(mingw_w64_triplet x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
