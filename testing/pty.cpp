#include "pty.h"

#include "run.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// The terminal's side for the program, set up as pty.h says.
int open_slave(int master)
{
    if (grantpt(master) != 0 || unlockpt(master) != 0)
        return -1;
    char name[128];
    if (ptsname_r(master, name, sizeof name) != 0)
        return -1;
    int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (slave < 0 || tcgetattr(slave, &tio) != 0) {
        if (slave >= 0)
            close(slave);
        return -1;
    }
    tio.c_lflag |= ICANON;
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_cc[VEOF] = ctrl_d;
    if (tcsetattr(slave, TCSANOW, &tio) != 0) {
        close(slave);
        return -1;
    }
    return slave;
}

int exit_status(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

pty_run::pty_run(const std::vector<std::string> &args) : pid(-1), master(-1)
{
    master = posix_openpt(O_RDWR | O_NOCTTY);
    int slave = master < 0 || fcntl(master, F_SETFD, FD_CLOEXEC) != 0 ? -1 : open_slave(master);
    if (slave < 0) {
        if (master >= 0)
            close(master);
        throw std::runtime_error("cannot make a pseudo-terminal");
    }
    // A session of its own, whose controlling terminal is the slave.
    pid = spawn(
        [&] {
            return setsid() >= 0 && ioctl(slave, TIOCSCTTY, 0) == 0 && dup2(slave, 0) >= 0 &&
                   dup2(slave, 1) >= 0;
        },
        args);
    close(slave);
}

pty_run::~pty_run()
{
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(master);
}

void type(const pty_run &t, std::string_view keys)
{
    while (!keys.empty()) {
        ssize_t n = write(t.master, keys.data(), keys.size());
        if (n <= 0)
            throw std::runtime_error("cannot type at the terminal");
        keys.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string read_terminal(const pty_run &t, std::size_t want, std::chrono::milliseconds deadline)
{
    using clock = std::chrono::steady_clock;
    const auto end = clock::now() + deadline;
    std::string got;
    char buf[4096];
    while (got.size() < want) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - clock::now());
        pollfd p{t.master, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        // A terminal the program has closed reads as an error, not as an end.
        ssize_t n = read(t.master, buf, std::min(sizeof buf, want - got.size()));
        if (n <= 0)
            break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

int wait_exit(pty_run &t, std::chrono::milliseconds deadline)
{
    using clock = std::chrono::steady_clock;
    const auto end = clock::now() + deadline;
    for (;;) {
        int status = 0;
        pid_t r = waitpid(t.pid, &status, WNOHANG);
        if (r == t.pid) {
            t.pid = -1;
            return exit_status(status);
        }
        if (r < 0 && errno != EINTR)
            break;
        if (clock::now() >= end) {
            kill(t.pid, SIGKILL);
            waitpid(t.pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    t.pid = -1;
    return -1;
}
