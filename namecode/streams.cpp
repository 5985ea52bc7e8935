// Standard input and output on POSIX systems and on Windows, the same in both
// programs: all that namecode needs of its system, and all revsum needs but
// moving in a file and reading it again (revsum/seek.cpp).
#include "streams.h"

#include <cerrno>

#ifdef _WIN32

// Standard input and output are read and written as Windows handles, which
// have no text mode: no line end is translated and 0x1A is an ordinary byte.
// There are no signals for a closed pipe and no non-blocking handles here.
#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

// The errno for a failed call, so that messages read as on other systems.
int error_number(DWORD e)
{
    switch (e) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
        return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    default:
        return EIO;
    }
}

} // namespace

void binary_stderr() { static_cast<void>(_setmode(_fileno(stderr), _O_BINARY)); }

void grow_pipes(int) {}

std::int64_t output_offset() { return -1; }

long read_input(char *p, std::size_t n)
{
    DWORD got = 0;
    if (ReadFile(GetStdHandle(STD_INPUT_HANDLE), p, static_cast<DWORD>(n), &got, nullptr))
        return static_cast<long>(got);
    DWORD e = GetLastError();
    return e == ERROR_BROKEN_PIPE ? 0 : -error_number(e); // a pipe whose writer is gone has ended
}

long write_output(const char *p, std::size_t n)
{
    DWORD put = 0;
    if (WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), p, static_cast<DWORD>(n), &put, nullptr))
        return static_cast<long>(put);
    return -error_number(GetLastError());
}

// A file is always ready and a pipe can be asked for the bytes it holds; a
// console, or a pipe that cannot be asked, counts as not ready, so that what is
// pending is written before the program waits on it.
bool input_ready()
{
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    switch (GetFileType(in)) {
    case FILE_TYPE_DISK:
        return true;
    case FILE_TYPE_PIPE: {
        DWORD bytes = 0;
        if (PeekNamedPipe(in, nullptr, 0, nullptr, &bytes, nullptr))
            return bytes > 0;
        return GetLastError() == ERROR_BROKEN_PIPE;
    }
    default:
        return false;
    }
}

#else

#include "retry.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Waits until fd is ready for events or at its end; false when poll fails.
// The descriptor's flags are left alone: other processes share it.
bool wait_for(int fd, short events)
{
    pollfd p{fd, events, 0};
    int r;
    while ((r = poll(&p, 1, -1)) < 0 && errno == EINTR) {
    }
    return r > 0;
}

#ifdef __linux__

// The largest pipe the system lets a process without privilege ask for, at
// most pipe_most, or 0 when that cannot be read.
int pipe_limit(int pipe_most)
{
    int fd = open("/proc/sys/fs/pipe-max-size", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[24] = {};
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    long most = 0;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9' && most < pipe_most; i++)
        most = most * 10 + (text[i] - '0');
    return static_cast<int>(most < pipe_most ? most : pipe_most);
}

// Asks for pipe_most, then for the system's limit where pipe_most is past it.
void grow_pipe(int fd, int pipe_most)
{
    int now = fcntl(fd, F_GETPIPE_SZ); // fails where fd is no pipe
    if (now < 0 || now >= pipe_most || fcntl(fd, F_SETPIPE_SZ, pipe_most) >= 0 || errno != EPERM)
        return;
    int most = pipe_limit(pipe_most);
    if (most > now)
        static_cast<void>(fcntl(fd, F_SETPIPE_SZ, most));
}

#endif

} // namespace

void binary_stderr() {}

void grow_pipes(int most)
{
#ifdef __linux__
    int e = errno; // a refusal leaves no trace
    grow_pipe(STDIN_FILENO, most);
    grow_pipe(STDOUT_FILENO, most);
    errno = e;
#endif
}

std::int64_t output_offset()
{
    struct stat st = {};
    if (fstat(STDOUT_FILENO, &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    int flags = fcntl(STDOUT_FILENO, F_GETFL);
    bool append = flags >= 0 && (flags & O_APPEND) != 0; // each write lands at the end
    off_t at = lseek(STDOUT_FILENO, 0, append ? SEEK_END : SEEK_CUR);
    return at < 0 ? -1 : static_cast<std::int64_t>(at);
}

long read_input(char *p, std::size_t n)
{
    return transfer([&] { return read(STDIN_FILENO, p, n); },
                    [] { return wait_for(STDIN_FILENO, POLLIN); });
}

long write_output(const char *p, std::size_t n)
{
    return transfer([&] { return write(STDOUT_FILENO, p, n); },
                    [] { return wait_for(STDOUT_FILENO, POLLOUT); });
}

bool input_ready()
{
    // A read of a file never waits: that is asked once, and poll only of the rest.
    static const bool file = [] {
        struct stat st = {};
        return fstat(STDIN_FILENO, &st) == 0 && (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode));
    }();
    if (file)
        return true;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return poll(&p, 1, 0) > 0; // bytes, the end, or an error a read will report
}

#endif
