// The size that both programs grow a pipe on standard input or output to.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// 1 MiB, or the system's limit where that is less and this process has no
// privilege past it.
inline int pipe_grown_size()
{
    long most = 0;
    if (FILE *f = std::fopen("/proc/sys/fs/pipe-max-size", "r")) {
        char text[24] = {};
        if (std::fgets(text, sizeof text, f) != nullptr)
            most = std::strtol(text, nullptr, 10);
        static_cast<void>(std::fclose(f));
    }
    return most > 0 && most < (1 << 20) && geteuid() != 0 ? static_cast<int>(most) : 1 << 20;
}
