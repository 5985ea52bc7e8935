# Windows with Debian's MinGW-w64 cross compiler for FILTERS_TRIPLE, linked
# statically so that no MinGW DLL is needed; the programs and their tests run
# under Wine (FILTERS_WINE: win64 or win32) through wine.sh. Included by the
# toolchain files. The compiler is the one with POSIX threads, whose standard
# library has the std::mutex that GoogleTest needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${FILTERS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FILTERS_TRIPLE}-g++-posix)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_FIND_ROOT_PATH /usr/${FILTERS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The Wine prefix is the build's own, made at build time (wine_prefix).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine.sh ${FILTERS_WINE}
    ${CMAKE_BINARY_DIR}/wineprefix)
