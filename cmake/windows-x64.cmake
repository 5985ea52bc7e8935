# Windows x64.
set(FILTERS_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(FILTERS_WINE win64)
include(${CMAKE_CURRENT_LIST_DIR}/windows-cross.cmake)
