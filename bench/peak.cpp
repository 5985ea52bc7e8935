// peak IN OUT PROGRAM [ARG...]: runs PROGRAM with standard input from IN and
// standard output to OUT, then prints its wall time in seconds and its peak
// resident memory in KiB.
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 4) {
        static_cast<void>(std::fprintf(stderr, "usage: peak IN OUT PROGRAM [ARG...]\n"));
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int in = open(argv[1], O_RDONLY);
        int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0)
            _exit(126);
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    int status;
    rusage ru;
    wait4(pid, &status, 0, &ru);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.4f %ld\n", took.count(), ru.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
