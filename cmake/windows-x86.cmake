# Windows x86 (32-bit).
set(FILTERS_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR X86)
set(FILTERS_WINE win32)
include(${CMAKE_CURRENT_LIST_DIR}/windows-cross.cmake)
