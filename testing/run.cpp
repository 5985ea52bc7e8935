#include "run.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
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

tested_program program;

pid_t spawn(const std::function<bool()> &setup, const std::vector<std::string> &args)
{
    std::vector<std::string> words = program.command;
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv(words.size() + 1, nullptr);
    std::transform(words.begin(), words.end(), argv.begin(),
                   // cppcheck-suppress constParameterReference ; argv is char *, not const
                   [](std::string &w) { return w.data(); });
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (std::signal(SIGPIPE, SIG_DFL) == SIG_ERR || !setup())
            _exit(126);
        execvp(argv[0], argv.data());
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

run_result run(std::string_view input, const run_options &opt)
{
    temp_file in(input), out(""), err("");
    const std::string &in_path = opt.stdin_path.empty() ? in.path : opt.stdin_path;
    pid_t pid = spawn(
        [&] {
            if (!redirect(0, in_path.c_str(), O_RDONLY) || !redirect(2, err.path.c_str(), O_WRONLY))
                return false;
            if (opt.out == stdout_to::closed)
                close(1);
            else if (!redirect(1, opt.out == stdout_to::full ? "/dev/full" : out.path.c_str(),
                               O_WRONLY))
                return false;
            rlimit limit{opt.memory_limit, opt.memory_limit};
            return opt.memory_limit == 0 || setrlimit(RLIMIT_AS, &limit) == 0;
        },
        opt.args);
    int status = wait_for(pid);
    return {slurp(out.path), slurp(err.path), status};
}

static void set_nonblocking(int fd)
{
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        throw std::runtime_error("fcntl failed");
}

// Starts the program reading in, its standard error into err, its standard
// output the write end of fds, with SIGPIPE ignored if asked; the test keeps
// the read end.
static pid_t spawn_into_pipe(const temp_file &in, const temp_file &err, const int (&fds)[2],
                             bool ignore_sigpipe)
{
    pid_t pid = spawn([&] {
        bool ok = redirect(0, in.path.c_str(), O_RDONLY) &&
                  redirect(2, err.path.c_str(), O_WRONLY) && dup2(fds[1], 1) >= 0;
        close(fds[0]);
        close(fds[1]);
        return ok && (!ignore_sigpipe || std::signal(SIGPIPE, SIG_IGN) != SIG_ERR);
    });
    close(fds[1]);
    return pid;
}

run_result run_into_closed_pipe(std::string_view input, bool ignore_sigpipe)
{
    temp_file in(input), err("");
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    pid_t pid = spawn_into_pipe(in, err, fds, ignore_sigpipe);
    char first[16];
    ssize_t n = read(fds[0], first, sizeof first);
    close(fds[0]);
    int status = wait_for(pid);
    return {std::string(first, n > 0 ? static_cast<std::size_t>(n) : 0), slurp(err.path), status};
}

run_result run_into_slow_pipe(std::string_view input)
{
    temp_file in(input), err("");
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    set_nonblocking(fds[1]);
    pid_t pid = spawn_into_pipe(in, err, fds, false);
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
        got.append(buf, static_cast<std::size_t>(n));
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    close(fds[0]);
    int status = wait_for(pid);
    return {got, slurp(err.path), status};
}

void check_command_line(const std::string &name, const std::string &what,
                        const std::string &version)
{
    const std::string usage = "usage: " + name + " < " + what + "\n";
    const std::string wrong = usage + "Try '" + name + " --help'.\n";
    struct {
        std::vector<std::string> args;
        int status;
        std::string out_starts, err;
    } const cases[] = {
        {{"--help"}, 0, usage + "\n", ""},
        {{"--version"}, 0, name + " " + version + "\n", ""},
        {{what + ".txt"}, 2, "", name + ": unexpected argument '" + what + ".txt'\n" + wrong},
        {{"--help", "--version"}, 2, "", name + ": unexpected argument '--version'\n" + wrong},
        {{"--version", "x"}, 2, "", name + ": unexpected argument 'x'\n" + wrong},
        {{"-h"}, 2, "", name + ": unexpected argument '-h'\n" + wrong},
        {{"-"}, 2, "", name + ": unexpected argument '-'\n" + wrong},
        {{""}, 2, "", name + ": unexpected argument ''\n" + wrong},
        {{"--", "x"}, 2, "", name + ": unexpected argument 'x'\n" + wrong},
        {{"--", "--help"}, 2, "", name + ": unexpected argument '--help'\n" + wrong},
        {{"--", "--"}, 2, "", name + ": unexpected argument '--'\n" + wrong},
        {{"x", "--"}, 2, "", name + ": unexpected argument 'x'\n" + wrong},
    };
    for (const auto &c : cases) {
        run_result r = run("1 1 1\n", {.args = c.args});
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_EQ(r.out.substr(0, c.out_starts.size()), c.out_starts) << c.args[0];
        if (c.status != 0) {
            EXPECT_EQ(r.out, "") << c.args[0] << ": no input is read";
        }
        EXPECT_EQ(r.err, c.err) << c.args[0];
    }
    // "--" ends the options: the run is one with no argument.
    run_result plain = run("1 1 1\n"), ended = run("1 1 1\n", {.args = {"--"}});
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.out, plain.out);
    EXPECT_EQ(ended.err, "");
    for (const char *option : {"--help", "--version"}) {
        run_result r = run("", {.out = stdout_to::full, .args = {option}});
        EXPECT_EQ(r.status, 1) << option;
        EXPECT_EQ(r.err, name + ": write error: No space left on device\n") << option;
    }
}

piped_run start_piped(bool nonblocking_in)
{
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    if (nonblocking_in)
        set_nonblocking(in[0]);
    pid_t pid = spawn([&] {
        bool ok = dup2(in[0], 0) >= 0 && dup2(out[1], 1) >= 0;
        for (int fd : {in[0], in[1], out[0], out[1]})
            close(fd);
        return ok;
    });
    close(out[1]);
    return {pid, in[1], out[0], in[0]};
}

void send(int fd, std::string_view s)
{
    while (!s.empty()) {
        ssize_t n = write(fd, s.data(), s.size());
        if (n <= 0)
            throw std::runtime_error("write to the program failed");
        s.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string receive(int fd, std::size_t want, std::chrono::milliseconds timeout)
{
    std::string got;
    char buf[65536];
    while (got.size() < want) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0)
            break;
        ssize_t n = read(fd, buf, std::min(sizeof buf, want - got.size()));
        if (n <= 0)
            break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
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
