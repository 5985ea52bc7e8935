#include "seek.h"

#include <cerrno>

#ifdef _WIN32

#include <windows.h>

void give_back(std::size_t n)
{
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    LARGE_INTEGER back;
    back.QuadPart = -static_cast<LONGLONG>(n);
    if (GetFileType(in) == FILE_TYPE_DISK)
        static_cast<void>(SetFilePointerEx(in, back, nullptr, FILE_CURRENT));
}

// A file could be read again with ReadFile at an offset, but that moves the
// file pointer, which must stay where the program leaves it: a long first
// operand is held in memory here.
bool input_rereadable() { return false; }

long reread_input(char *, std::size_t, std::uint64_t) { return -EBADF; }

#else

#include "retry.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

void give_back(std::size_t n)
{
    static_cast<void>(lseek(STDIN_FILENO, -static_cast<off_t>(n), SEEK_CUR));
}

namespace {
off_t input_start = -1; // where standard input stood, when it is a file
}

bool input_rereadable()
{
    static const bool file = [] {
        struct stat st = {};
        if (fstat(STDIN_FILENO, &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        input_start = lseek(STDIN_FILENO, 0, SEEK_CUR);
        return input_start >= 0;
    }();
    return file;
}

// A read of a file does not block: nothing is waited for.
long reread_input(char *p, std::size_t n, std::uint64_t at)
{
    auto offset = static_cast<off_t>(static_cast<std::uint64_t>(input_start) + at);
    return transfer([&] { return pread(STDIN_FILENO, p, n, offset); }, [] { return false; });
}

#endif
