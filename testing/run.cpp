#include "run.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

temp_file::temp_file(std::string_view contents)
{
    char name[] = "/tmp/filters-test-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0)
        throw std::runtime_error("mkstemp failed");
    path = name;
    std::size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n <= 0)
            throw std::runtime_error("cannot write " + path);
        done += static_cast<std::size_t>(n);
    }
    close(fd);
}

temp_file::~temp_file() { unlink(path.c_str()); }

static std::string slurp(const std::string &path)
{
    std::string r;
    int fd = open(path.c_str(), O_RDONLY);
    char buf[65536];
    for (ssize_t n; fd >= 0 && (n = read(fd, buf, sizeof buf)) > 0;)
        r.append(buf, static_cast<std::size_t>(n));
    if (fd >= 0)
        close(fd);
    return r;
}

pid_t spawn(const std::string &program, const std::function<bool()> &setup)
{
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (!setup())
            _exit(126);
        execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    return pid;
}

int wait_for(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool redirect(int fd, const char *path, int flags)
{
    int opened = open(path, flags);
    if (opened < 0 || opened == fd)
        return opened == fd;
    bool ok = dup2(opened, fd) >= 0;
    close(opened);
    return ok;
}

run_result run(const std::string &program, std::string_view input, const run_options &opt)
{
    temp_file in(input), out(""), err("");
    const std::string &in_path = opt.stdin_path.empty() ? in.path : opt.stdin_path;
    pid_t pid = spawn(program, [&] {
        if (!redirect(0, in_path.c_str(), O_RDONLY) || !redirect(2, err.path.c_str(), O_WRONLY))
            return false;
        if (opt.out == stdout_to::closed)
            close(1);
        else if (!redirect(1, opt.out == stdout_to::full ? "/dev/full" : out.path.c_str(),
                           O_WRONLY))
            return false;
        rlimit limit{opt.memory_limit, opt.memory_limit};
        return opt.memory_limit == 0 || setrlimit(RLIMIT_AS, &limit) == 0;
    });
    int status = wait_for(pid);
    return {slurp(out.path), slurp(err.path), status};
}

run_result run_into_closed_pipe(const std::string &program, std::string_view input,
                                bool ignore_sigpipe)
{
    temp_file in(input), err("");
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    pid_t pid = spawn(program, [&] {
        bool ok = redirect(0, in.path.c_str(), O_RDONLY) &&
                  redirect(2, err.path.c_str(), O_WRONLY) && dup2(fds[1], 1) >= 0;
        close(fds[0]);
        close(fds[1]);
        return ok && signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL) != SIG_ERR;
    });
    close(fds[1]);
    char first[16];
    ssize_t n = read(fds[0], first, sizeof first);
    close(fds[0]);
    int status = wait_for(pid);
    return {std::string(first, n > 0 ? static_cast<std::size_t>(n) : 0), slurp(err.path), status};
}

static std::string hex_digits(unsigned char c)
{
    constexpr std::string_view digits = "0123456789abcdef";
    return {digits[c >> 4], digits[c & 15]};
}

static std::string escaped(std::string_view s)
{
    std::string r;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            r += "\\n";
        } else if (c >= 0x20 && c < 0x7f && c != '\\') {
            r += static_cast<char>(c);
        } else {
            r += "\\x";
            r += hex_digits(c);
        }
    }
    return r;
}

static std::string hex(std::string_view s)
{
    std::string r;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        r += hex_digits(c);
        r += ' ';
    }
    return r;
}

::testing::AssertionResult same_bytes(std::string_view expected, std::string_view actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        at++;
    std::size_t from = at < 48 ? 0 : at - 48;
    auto around = [&](std::string_view s) { return s.substr(std::min(from, s.size()), 96); };
    std::ostringstream m;
    m << "outputs differ at byte " << at << " (expected " << expected.size() << " bytes, got "
      << actual.size() << ")\n"
      << "  from byte " << from << ":\n"
      << "  expected: \"" << escaped(around(expected)) << "\"\n"
      << "  actual:   \"" << escaped(around(actual)) << "\"\n"
      << "  expected hex: " << hex(expected.substr(std::min(at, expected.size()), 16)) << "\n"
      << "  actual hex:   " << hex(actual.substr(std::min(at, actual.size()), 16));
    return ::testing::AssertionFailure() << m.str();
}
