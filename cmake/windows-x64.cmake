# Windows x64.
set(FILTERS_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(FILTERS_WINE win64)
include(${CMAKE_CURRENT_LIST_DIR}/windows-cross.cmake)
# GCC keeps Windows x64's stack 16-byte aligned only, yet may spill 32-byte
# AVX registers with aligned moves: the assembler makes every such move an
# unaligned one, which costs nothing on processors with AVX. Given at link time
# too, where link-time optimisation assembles the code.
set(CMAKE_CXX_FLAGS_INIT -Wa,-muse-unaligned-vector-move)
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wa,-muse-unaligned-vector-move")
