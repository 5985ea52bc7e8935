# Linux on another processor with Debian's cross compiler for FILTERS_TRIPLE;
# the programs and their tests run under qemu-user (FILTERS_QEMU), which finds
# the target's libraries under /usr/TRIPLE. Included by the toolchain files.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${FILTERS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${FILTERS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${FILTERS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${FILTERS_QEMU} -L /usr/${FILTERS_TRIPLE})
