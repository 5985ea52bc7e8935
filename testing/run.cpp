/*
 * Starts the program under test in a child process, feeds it input, collects its output, errors
 * and exit status, and checks its command line. Each run goes through spawn, which forks, limits
 * and execs the command in the global program, and ends in wait_for, which reaps the child and
 * turns its status into a number. The functions that talk to a running child wait in await, so
 * they share the deadline that spawn set. A child that outlives its deadline or its CPU time makes
 * them throw, so a hang becomes a failed test. The file ends with a byte comparison that shows
 * where two outputs part.
 */
#include "run.h"

#include "cpu_limit.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

using std::chrono::steady_clock;

descriptor::descriptor(descriptor &&other) noexcept : fd(std::exchange(other.fd, -1)) {}

// The descriptor held before is closed first, or it would leak. The self-move test keeps an object
// from closing the descriptor it is about to take from itself.
descriptor &descriptor::operator=(descriptor &&other) noexcept
{
    if (this != &other) {
        close();
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

void descriptor::close()
{
    if (fd >= 0)
        ::close(fd);
    // With fd at -1 a second close does nothing. A stale number could by then belong to another
    // open file.
    fd = -1;
}

// Reads errno, so it has to be called before another library call can change it.
static std::runtime_error failure(const std::string &what)
{
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// A new empty file, open, close-on-exec; path is its name.
static descriptor new_file(std::string &path)
{
    // mkostemp writes the chosen name over the X's, so this must be a writable array and not a
    // string constant.
    char name[] = "/tmp/filters-test-XXXXXX";
    descriptor fd(mkostemp(name, O_CLOEXEC));
    if (fd.fd < 0)
        throw failure("mkostemp");
    path = name;
    return fd;
}

// The contents are written in a loop because write may take fewer bytes than asked. The descriptor
// is closed on return; only the name is kept, and runs open the file again by path.
temp_file::temp_file(std::string_view contents)
{
    descriptor fd = new_file(path);
    for (std::size_t done = 0; done < contents.size();) {
        ssize_t n = write(fd.fd, contents.data() + done, contents.size() - done);
        if (n <= 0) {
            // A constructor that throws gets no destructor call, so the file has to be removed
            // here.
            unlink(path.c_str());
            throw failure("cannot write " + path);
        }
        done += static_cast<std::size_t>(n);
    }
}

temp_file::~temp_file() { unlink(path.c_str()); }

// Reads until read returns 0 or fails; a file that cannot be opened gives an empty string.
static std::string slurp(const std::string &path)
{
    std::string r;
    descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    char buf[65536];
    for (ssize_t n; fd.fd >= 0 && (n = read(fd.fd, buf, sizeof buf)) > 0;)
        r.append(buf, static_cast<std::size_t>(n));
    return r;
}

// Each run of the program may use as much CPU time as the test itself.
tested_program program = [] {
    tested_program p;
    // A count of zero or less leaves p.cpu at the value tested_program gives it.
    if (cpu_limit().count() > 0)
        p.cpu = cpu_limit();
    return p;
}();

// Ends a child that has hung, and whatever it started, and reaps it.
static void kill_and_reap(child &c)
{
    // A pid of -1 marks a child already reaped or moved from. Passing it on would be harmful: kill
    // with -1 signals every process this one may signal, and with 0 its own group.
    if (c.pid <= 0)
        return;
    // The negative pid addresses the process group the child leads after setsid. The second kill
    // reaches a child that has not got as far as setsid, when no such group exists yet.
    kill(-c.pid, SIGKILL);
    kill(c.pid, SIGKILL);
    // Waiting again after a signal makes sure that no zombie is left; any other failure ends the
    // loop.
    while (waitpid(c.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    c.pid = -1;
}

// The source is left with pid -1, so that its destructor does not kill the child that now belongs
// to this object.
child::child(child &&other) noexcept
    : pid(std::exchange(other.pid, -1)), command(std::move(other.command)), started(other.started),
      deadline(other.deadline)
{
}

// A child still held here is killed and reaped before the new one is taken over, since nothing
// else would keep track of it.
child &child::operator=(child &&other) noexcept
{
    if (this != &other) {
        kill_and_reap(*this);
        pid = std::exchange(other.pid, -1);
        command = std::move(other.command);
        started = other.started;
        deadline = other.deadline;
    }
    return *this;
}

child::~child() { kill_and_reap(*this); }

// The child's deadline has passed while the test was doing what: it is
// killed, and the test fails saying so.
[[noreturn]] static void hung(child &c, const std::string &what)
{
    // Killing comes first, so that the child is gone before the exception leaves. The span in the
    // message is deadline less start, which is shorter than program.limit where a caller has
    // brought the deadline forward.
    kill_and_reap(c);
    std::ostringstream m;
    std::chrono::duration<double> span = c.deadline - c.started;
    m << c.command << " hung: " << span.count() << " s after its start the test was still " << what
      << "; it was killed";
    throw std::runtime_error(m.str());
}

// The milliseconds left until the child's deadline, for poll.
static int left(const child &c)
{
    // Rounding up turns the last 0.4 ms into 1, so poll does not report a timeout before the
    // deadline. Below zero it is held at 0, because a negative timeout would make poll wait
    // without end.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(c.deadline - steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(ms.count(), 0));
}

// Waits until fd has events, or throws once the child's deadline has passed.
static void await(child &c, int fd, short events, const char *what)
{
    // With the child reaped there is no process for the deadline to act on, so this is a mistake
    // in the test and gets its own exception type.
    if (c.pid <= 0)
        throw std::logic_error("the program has already been waited for");
    for (;;) {
        pollfd p{fd, events, 0};
        // poll also returns for a hangup or an error, whatever events were asked for; the read or
        // write that follows then finds out which. After a signal the loop polls again with only
        // the time that is left.
        int n = poll(&p, 1, left(c));
        if (n > 0)
            return;
        if (n < 0 && errno != EINTR)
            throw failure("poll");
        if (n == 0)
            hung(c, what);
    }
}

// Limits a child's CPU time, with no core file when SIGXCPU ends it.
static bool limited(std::chrono::seconds cpu)
{
    rlimit core{0, 0};
    return soft_cpu_limit(cpu) && setrlimit(RLIMIT_CORE, &core) == 0;
}

// Runs program.command followed by args. setup runs in the child, after its session, signals and
// CPU limit are set and just before the exec, so it can override these; a false result ends the
// child with status 126.
child spawn(const std::function<bool()> &setup, const std::vector<std::string> &args)
{
    std::vector<std::string> words = program.command;
    words.insert(words.end(), args.begin(), args.end());
    // The extra null entry ends the list, as execvp requires. The other entries point into words,
    // which must therefore stay unchanged and alive until the exec.
    std::vector<char *> argv(words.size() + 1, nullptr);
    std::transform(words.begin(), words.end(), argv.begin(),
                   // cppcheck-suppress constParameterReference ; argv is char *, not const
                   [](std::string &w) { return w.data(); });
    child c;
    for (const auto &w : words)
        c.command += (c.command.empty() ? "" : " ") + w;
    // Taken before the fork for the child to compare with getppid. If the parent died before prctl
    // took effect, no death signal would come, and the changed parent pid is the only sign of it.
    pid_t parent = getpid();
    c.started = steady_clock::now();
    // The clock starts before the fork, so the child's own setup counts against the limit too.
    c.deadline = c.started + program.limit;
    c.pid = fork();
    if (c.pid < 0)
        throw failure("fork");
    if (c.pid == 0) {
        // Its own session and group, so that a hung run is killed with what
        // it started, with no terminal unless setup gives it one; killed if
        // the suite is.
        if (setsid() < 0 || prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent ||
            std::signal(SIGPIPE, SIG_DFL) == SIG_ERR || !limited(program.cpu) || !setup())
            _exit(126);
        execvp(argv[0], argv.data());
        // Reached only if execvp failed. As in a shell, 127 stands for a command that could not be
        // run, apart from the 126 of a failed setup. _exit skips the exit handlers and buffered
        // output copied from the parent.
        _exit(127);
    }
    return c;
}

// Polls for the exit with growing pauses of 1, 2, 4, 8, 16 and then 20 ms: a short run is noticed
// soon, and a long one costs little. Using wait4 also gives the CPU time the child used.
int wait_for(child &c)
{
    if (c.pid <= 0)
        throw std::logic_error("wait_for: no child to wait for");
    int status = 0;
    rusage used{};
    for (auto pause = std::chrono::milliseconds(1);;) {
        // WNOHANG returns 0 while the child runs. Asking before looking at the clock means that a
        // child that has exited is accepted even if the deadline has just passed.
        pid_t r = wait4(c.pid, &status, WNOHANG, &used);
        if (r == c.pid)
            break;
        if (r < 0 && errno != EINTR)
            throw failure("waitpid");
        if (steady_clock::now() >= c.deadline)
            hung(c, "waiting for it to exit");
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    // Cleared before the throw below, since the pid is free for reuse once reaped and the
    // destructor must not kill whoever has it next.
    c.pid = -1;
    // SIGXCPU ends it at its limit; the seconds tell it too, should an
    // emulator end it otherwise.
    auto seconds = [](timeval t) { return std::chrono::seconds(t.tv_sec); };
    // Each time is cut to whole seconds before adding, so 1.9 s of user and 0.9 s of system time
    // count as 1.
    if ((WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) ||
        seconds(used.ru_utime) + seconds(used.ru_stime) >= program.cpu) {
        std::ostringstream m;
        m << c.command << " used up its CPU-time limit of " << program.cpu.count()
          << " s, as a run that loops does; it was killed";
        throw std::runtime_error(m.str());
    }
    // An exit keeps its own status; a signal adds 128, so SIGPIPE (13 on Linux) gives 141.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool redirect(int fd, const char *path, int flags)
{
    int opened = open(path, flags);
    // If fd was closed, open may return that very number. It is then already in place, and the
    // close below would undo it. A failed open gives -1, which does not equal fd, so the result is
    // false.
    if (opened < 0 || opened == fd)
        return opened == fd;
    bool ok = dup2(opened, fd) >= 0;
    close(opened);
    return ok;
}

struct pipe_ends {
    descriptor read, write;
};

static pipe_ends make_pipe()
{
    int fds[2];
    // Close-on-exec keeps the program from inheriting both ends. A program that held the write end
    // of its own input would not see that input end. The copies dup2 makes on 0, 1 and 2 lack the
    // flag and so survive the exec.
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw failure("pipe2");
    return {descriptor(fds[0]), descriptor(fds[1])};
}

// Output and errors go to temporary files, not pipes, so the program cannot block on a full pipe
// while the test waits for it to exit.
run_result run(std::string_view input, const run_options &opt)
{
    temp_file in(opt.through_pipe ? "" : input), out(""), err("");
    // A given stdin_path takes the place of the temporary file, but through_pipe takes precedence
    // over both.
    const std::string &in_path = opt.stdin_path.empty() ? in.path : opt.stdin_path;
    pipe_ends feed;
    if (opt.through_pipe)
        feed = make_pipe();
    child c = spawn(
        [&] {
            bool given = opt.through_pipe ? dup2(feed.read.fd, 0) >= 0
                                          : redirect(0, in_path.c_str(), O_RDONLY);
            if (!given || !redirect(2, err.path.c_str(), O_WRONLY))
                return false;
            if (opt.out == stdout_to::closed)
                close(1);
            else if (!redirect(1, opt.out == stdout_to::full ? "/dev/full" : out.path.c_str(),
                               O_WRONLY))
                return false;
            // Set last, once the redirections are done. Zero means that no limit is set, not a
            // limit of zero bytes.
            rlimit limit{opt.memory_limit, opt.memory_limit};
            return opt.memory_limit == 0 || setrlimit(RLIMIT_AS, &limit) == 0;
        },
        opt.args);
    // The input is written while the program runs; a program that stops
    // reading ends the writes (SIGPIPE is ignored in the suites).
    std::thread writer;
    if (opt.through_pipe) {
        // While the test held this end, the pipe would keep a reader after the program had gone,
        // and the writer would block on a full pipe instead of getting an error.
        feed.read.close();
        writer = std::thread([&feed, input] {
            for (std::string_view s = input; !s.empty();) {
                ssize_t n = write(feed.write.fd, s.data(), s.size());
                if (n < 0 && errno != EINTR)
                    break;
                if (n > 0)
                    s.remove_prefix(static_cast<std::size_t>(n));
            }
            // The program sees the end of its input only when the last write end is closed.
            feed.write.close();
        });
    }
    // Waiting comes before the join: a program that neither reads nor exits would keep the writer
    // blocked, and a join here would wait past the deadline. Once the program has exited, the
    // writer's next write fails and it finishes.
    int status = wait_for(c);
    if (writer.joinable())
        writer.join();
    return {slurp(out.path), slurp(err.path), status};
}

static void set_nonblocking(int fd)
{
    // The flags are read first so that setting O_NONBLOCK keeps the others.
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        throw failure("fcntl");
}

// Reads what is there on fd, once it is readable or at its end: the bytes
// read, none at the end.
static std::size_t read_some(child &c, int fd, char *buf, std::size_t size, const char *what)
{
    for (;;) {
        await(c, fd, POLLIN, what);
        ssize_t n = read(fd, buf, size);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        // EAGAIN can follow a successful poll on a nonblocking descriptor, so it leads back to the
        // wait rather than to a failure.
        if (errno != EINTR && errno != EAGAIN)
            throw failure("read");
    }
}

// Starts the program reading in, its standard error into err, its standard
// output the write end of out, with SIGPIPE ignored if asked; the test keeps
// the read end.
static child spawn_into_pipe(const temp_file &in, const temp_file &err, pipe_ends &out,
                             bool ignore_sigpipe)
{
    // spawn puts SIGPIPE back to its default before it calls this setup, so ignoring it here has
    // the last word; an ignored signal stays ignored across the exec.
    child c = spawn([&] {
        return redirect(0, in.path.c_str(), O_RDONLY) && redirect(2, err.path.c_str(), O_WRONLY) &&
               dup2(out.write.fd, 1) >= 0 &&
               (!ignore_sigpipe || std::signal(SIGPIPE, SIG_IGN) != SIG_ERR);
    });
    // If the test kept a write end, its reads would not come to an end when the program exits.
    out.write.close();
    return c;
}

// Takes at most 16 bytes of output and then closes the pipe, so a program that writes again meets
// a pipe without a reader. The out of the result holds just those first bytes.
run_result run_into_closed_pipe(std::string_view input, bool ignore_sigpipe)
{
    temp_file in(input), err("");
    pipe_ends out = make_pipe();
    child c = spawn_into_pipe(in, err, out, ignore_sigpipe);
    char first[16];
    std::size_t n = read_some(c, out.read.fd, first, sizeof first, "waiting for its first output");
    out.read.close();
    int status = wait_for(c);
    return {std::string(first, n), slurp(err.path), status};
}

run_result run_into_slow_pipe(std::string_view input)
{
    temp_file in(input), err("");
    pipe_ends out = make_pipe();
    // O_NONBLOCK belongs to the open pipe end, not to the descriptor number, so the program's
    // standard output inherits it through fork and dup2.
    set_nonblocking(out.write.fd);
    child c = spawn_into_pipe(in, err, out, false);
    std::string got;
    char buf[4096];
    while (std::size_t n = read_some(c, out.read.fd, buf, sizeof buf, "reading its output")) {
        got.append(buf, n);
        // Reading 4096 bytes at most and then pausing lets a fast program fill the pipe, so that
        // its writes fail with EAGAIN and it has to wait.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    out.read.close();
    int status = wait_for(c);
    return {got, slurp(err.path), status};
}

std::string usage_error(const std::string &name, const std::string &what_is_wrong)
{
    return name + ": " + what_is_wrong + "\nTry '" + name + " --help' for more information.\n";
}

// Puts a second message line inside the first argument of usage_error. For name f, what names and
// operand x the lines are "f: extra operand 'x'", "f: names are read from standard input, as in: f
// < names.txt" and the hint to try --help.
std::string extra_operand(const std::string &name, const std::string &what,
                          const std::string &operand)
{
    return usage_error(name, "extra operand '" + operand + "'\n" + name + ": " + what +
                                 " are read from standard input, as in: " + name + " < " + what +
                                 ".txt");
}

// Runs the program once for each case, the shared ones first and then own, and compares status,
// output and errors. The input must be one that gives some output and no errors, as the plain run
// near the end expects.
void check_command_line(const std::string &name, const std::string &what,
                        const std::string &version, std::string_view input,
                        const std::vector<cli_case> &own)
{
    std::string upper = what;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return static_cast<char>(std::toupper(c)); });
    const std::string usage = "Usage: " + name + " [OPTION]... < " + upper + "\n";
    const std::string versions = name + " (namecode-revsum) " + version +
                                 "\nCopyright (c) 2026 the namecode-revsum authors\n"
                                 "License MIT: <https://opensource.org/licenses/MIT>.\n"
                                 "This is free software: you are free to change and "
                                 "redistribute it.\n"
                                 "There is NO WARRANTY, to the extent permitted by law.\n";
    auto wrong = [&](const std::string &what_is_wrong) { return usage_error(name, what_is_wrong); };
    auto extra = [&](const std::string &operand) { return extra_operand(name, what, operand); };
    std::vector<cli_case> cases = {
        // The answers, in any spelling, wherever they come, the first of them
        // answering: options are read before operands.
        {{"--help"}, 0, usage, "", true},
        {{"-h"}, 0, usage, "", true},
        {{"--hel"}, 0, usage, "", true},
        {{"--version"}, 0, versions, ""},
        {{"--vers"}, 0, versions, ""},
        {{"--help", "--version"}, 0, usage, "", true},
        {{"--version", "-h"}, 0, versions, ""},
        {{"--version", "x"}, 0, versions, ""},
        {{"x", "--help"}, 0, usage, "", true},
        {{"-hx"}, 0, usage, "", true},
        // Options it does not know, or that take no argument, wherever they come.
        {{"--bogus"}, 2, "", wrong("unrecognized option '--bogus'")},
        {{"--bogus=1", "--help"}, 2, "", wrong("unrecognized option '--bogus=1'")},
        {{"---help"}, 2, "", wrong("unrecognized option '---help'")},
        {{"-x"}, 2, "", wrong("invalid option -- 'x'")},
        {{"-xh"}, 2, "", wrong("invalid option -- 'x'")},
        {{"--help=x"}, 2, "", wrong("option '--help' doesn't allow an argument")},
        {{"--vers=", "x"}, 2, "", wrong("option '--version' doesn't allow an argument")},
        // Operands, "--" ending the options before them.
        {{what + ".txt"}, 2, "", extra(what + ".txt")},
        {{"-"}, 2, "", extra("-")},
        {{""}, 2, "", extra("")},
        {{"x", "y"}, 2, "", extra("x")},
        {{"--", "x"}, 2, "", extra("x")},
        {{"--", "--help"}, 2, "", extra("--help")},
        {{"--", "--"}, 2, "", extra("--")},
        {{"x", "--"}, 2, "", extra("x")},
    };
    cases.insert(cases.end(), own.begin(), own.end());
    for (const auto &c : cases) {
        std::string what_ran;
        for (const auto &arg : c.args)
            what_ran += " '" + arg + "'";
        run_result r = run(input, {.args = c.args});
        EXPECT_EQ(r.status, c.status) << what_ran;
        // With out_starts set, only as many bytes as c.out holds are compared, so the help cases
        // fix its usage line and leave the rest open.
        EXPECT_TRUE(same_bytes(c.out, c.out_starts ? r.out.substr(0, c.out.size()) : r.out))
            << what_ran;
        EXPECT_EQ(r.err, c.err) << what_ran;
    }
    // Every line of the help fits a terminal of 80 columns.
    std::string text = run("", {.args = {"--help"}}).out;
    for (std::size_t at = 0, end = 0; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        EXPECT_LT(end - at, 80U) << text.substr(at, end - at);
    }
    // "--" ends the options: the run is one with no argument.
    run_result plain = run(input), ended = run(input, {.args = {"--"}});
    EXPECT_EQ(plain.status, 0) << "no argument: " << plain.err;
    EXPECT_EQ(plain.err, "");
    EXPECT_NE(plain.out, "");
    EXPECT_EQ(ended.status, 0) << "--: " << ended.err;
    EXPECT_EQ(ended.out, plain.out);
    EXPECT_EQ(ended.err, "");
    for (const char *option : {"--help", "--version"}) {
        // Writing to /dev/full fails with ENOSPC, so this checks that the program notices a failed
        // write of its answers.
        run_result r = run("", {.out = stdout_to::full, .args = {option}});
        EXPECT_EQ(r.status, 1) << option;
        EXPECT_EQ(r.err, name + ": write error: No space left on device\n") << option;
    }
}

// Leaves the program running, for a test that talks to it step by step with send and receive. The
// returned object owns the child and the test's descriptors.
piped_run start_piped(bool nonblocking_in, const std::vector<std::string> &args)
{
    pipe_ends in = make_pipe(), out = make_pipe();
    if (nonblocking_in)
        set_nonblocking(in.read.fd);
    std::string name;
    descriptor err = new_file(name);
    // The file lives on through its open descriptors, so nothing has to remove it later, even if
    // the test fails.
    unlink(name.c_str());
    child c = spawn(
        [&] {
            return dup2(in.read.fd, 0) >= 0 && dup2(out.write.fd, 1) >= 0 && dup2(err.fd, 2) >= 0;
        },
        args);
    // The test's ends; the writes never block, so that a program that stops
    // reading cannot hang the test.
    set_nonblocking(in.write.fd);
    // out.write is not handed on and closes on return, which lets receive see the end of the
    // output.
    return {std::move(c), std::move(in.write), std::move(out.read), std::move(in.read),
            std::move(err)};
}

std::string errors(const piped_run &p)
{
    std::string r;
    char buf[4096];
    // pread leaves the file offset alone. The program's standard error shares that offset, so a
    // plain read would start at its end and could move where it writes next. The size of r is the
    // next position to read from.
    for (ssize_t n; (n = pread(p.err.fd, buf, sizeof buf, static_cast<off_t>(r.size()))) > 0;)
        r.append(buf, static_cast<std::size_t>(n));
    return r;
}

void send(piped_run &p, std::string_view s)
{
    while (!s.empty()) {
        await(p.proc, p.to.fd, POLLOUT, "waiting to write its input");
        ssize_t n = write(p.to.fd, s.data(), s.size());
        // A full pipe gives EAGAIN, and the loop waits again for room. A write may take only part
        // of s, and the rest follows in later rounds.
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            throw failure("write to the program");
        if (n > 0)
            s.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string receive(piped_run &p, std::size_t want)
{
    std::string got;
    char buf[65536];
    while (got.size() < want) {
        // Asks for no more than is still wanted, so later output stays in the pipe for the next
        // call. The result is shorter than want only if the output ended.
        std::size_t n = read_some(p.proc, p.from.fd, buf, std::min(sizeof buf, want - got.size()),
                                  "waiting for its output");
        if (n == 0)
            break;
        got.append(buf, n);
    }
    return got;
}

static std::string hex_digits(unsigned char c)
{
    constexpr std::string_view digits = "0123456789abcdef";
    // The high four bits come first, so a line feed, 10, gives "0a".
    return {digits[c >> 4], digits[c & 15]};
}

static std::string escaped(std::string_view s)
{
    std::string r;
    for (char ch : s) {
        // Where char is signed, a byte such as 0xe9 would be negative; the cast keeps it from 0 to
        // 255 for the range test and the digit lookup.
        auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            // A backslash itself is written as \x5c, so an escape in the message cannot be
            // confused with the same characters in the output.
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
    // Ends at the first differing byte, or at the shorter length if one string begins the other;
    // the shorter one's hex line is then empty.
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        at++;
    // Shows up to 48 bytes before the difference in a window of 96. A difference at byte 100 gives
    // from 52 and shows bytes 52 to 147; one at byte 10 shows from 0.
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
