/*
 * Writes a prepared message and ends the process with status 1 once its CPU time is used up. The
 * initializer of limited reads the environment and, for a positive value, calls limit_cpu during
 * static initialization; a test may also call it directly. The message is formatted before the
 * thread or signal handler that reads it is set up.
 */
#include "cpu_limit.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <thread>
#include <windows.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// What the stopped process says, made before any limit is set: a signal
// handler can only write it.
char message[160];
std::size_t message_size = 0;

#ifdef _WIN32
std::uint64_t hundreds_of_ns(const FILETIME &t)
{
    return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
}

void watch(std::chrono::seconds seconds)
{
    // FILETIME counts units of 100 ns, so 2 s is 20,000,000 of them.
    const auto limit = static_cast<std::uint64_t>(seconds.count()) * 10'000'000;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        FILETIME created, exited, kernel, user;
        if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user) &&
            hundreds_of_ns(kernel) + hundreds_of_ns(user) >= limit) {
            DWORD written = 0;
            WriteFile(GetStdHandle(STD_ERROR_HANDLE), message, static_cast<DWORD>(message_size),
                      &written, nullptr);
            TerminateProcess(GetCurrentProcess(), 1);
        }
    }
}
#else
extern "C" void stop(int)
{
    // Only what is safe in a signal handler: the test's state may be anything.
    ssize_t written = write(2, message, message_size);
    static_cast<void>(written);
    // Unlike exit, _exit runs no atexit handlers and flushes no stdio buffers, which the
    // interrupted code may have left half changed.
    _exit(1);
}
#endif

// The limit that the environment gives, set before any test runs.
[[maybe_unused]] const bool limited = [] {
    std::chrono::seconds seconds = cpu_limit();
    if (seconds.count() > 0)
        limit_cpu(seconds);
    return seconds.count() > 0;
}();

} // namespace

std::chrono::seconds cpu_limit()
{
    const char *given = std::getenv("FILTERS_CPU_LIMIT");
    if (given == nullptr)
        return {};
    char *end = nullptr;
    unsigned long seconds = std::strtoul(given, &end, 10);
    // Without digits end stays at given, and "5s" leaves it at the s: both give zero, so no limit.
    if (end == given || *end != '\0')
        return {};
    return std::chrono::seconds(seconds);
}

void limit_cpu(std::chrono::seconds seconds)
{
    int n = std::snprintf(message, sizeof message,
                          "\nstopped: the test used up its CPU-time limit of %lld s "
                          "(FILTERS_CPU_LIMIT), as one that loops does\n",
                          static_cast<long long>(seconds.count()));
    // snprintf returns the length the whole text needs, so a cut message counts as 159 bytes,
    // without its null.
    message_size = n > 0 ? std::min(static_cast<std::size_t>(n), sizeof message - 1) : 0;
#ifdef _WIN32
    std::thread(watch, seconds).detach();
#else
    struct sigaction on_limit = {};
    on_limit.sa_handler = stop;
    sigemptyset(&on_limit.sa_mask);
    sigaction(SIGXCPU, &on_limit, nullptr);
    // Comes after sigaction, as SIGXCPU's default action would end the process without the
    // message.
    soft_cpu_limit(seconds);
#endif
}

#ifndef _WIN32
bool soft_cpu_limit(std::chrono::seconds seconds)
{
    rlimit cpu{};
    if (getrlimit(RLIMIT_CPU, &cpu) != 0)
        return false;
    cpu.rlim_cur = static_cast<rlim_t>(seconds.count());
    // setrlimit refuses a soft limit above the hard one: 7 s under a hard 5 becomes 5.
    if (cpu.rlim_max != RLIM_INFINITY && cpu.rlim_cur > cpu.rlim_max)
        cpu.rlim_cur = cpu.rlim_max;
    return setrlimit(RLIMIT_CPU, &cpu) == 0;
}
#endif
