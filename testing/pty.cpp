#include "pty.h"

#include "run.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// Errors that mean the system gives this process no pseudo-terminal: no
// /dev/ptmx, no devpts mounted at /dev/pts (a bare chroot or container), none
// left, or none it may open. Any other error, such as running out of
// descriptors, is a fault.
bool no_terminal_here(int err)
{
    return err == ENOENT || err == ENODEV || err == ENXIO || err == EACCES || err == EPERM ||
           err == ENOSPC;
}

// Opens both sides of a new terminal, the slave set up as pty.h says. On a
// failure, returns the step that failed and why, and sets unavailable if it
// was opening a side, for want of pseudo-terminals here.
std::string open_terminal(descriptor &master, descriptor &slave, bool &unavailable)
{
    auto failed = [&](const std::string &step, bool opening) {
        const int err = errno;
        unavailable = opening && no_terminal_here(err);
        return step + ": " + std::strerror(err);
    };
    master = descriptor(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (master.fd < 0)
        return failed("posix_openpt", true);
    if (grantpt(master.fd) != 0 || unlockpt(master.fd) != 0)
        return failed("unlocking the terminal", true);
    char name[128];
    if (const int err = ptsname_r(master.fd, name, sizeof name); err != 0) {
        errno = err;
        return failed("ptsname_r", false);
    }
    slave = descriptor(open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (slave.fd < 0)
        return failed(std::string("opening ") + name, true);
    termios tio{};
    if (tcgetattr(slave.fd, &tio) != 0)
        return failed("tcgetattr", false);
    tio.c_lflag |= ICANON;
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_cc[VEOF] = ctrl_d;
    if (tcsetattr(slave.fd, TCSANOW, &tio) != 0)
        return failed("tcsetattr", false);
    return {};
}

} // namespace

bool pty_available(std::string &why)
{
    descriptor master;
    descriptor slave;
    bool unavailable = false;
    why = open_terminal(master, slave, unavailable);
    if (why.empty())
        return true;
    if (!unavailable)
        throw std::runtime_error("cannot make a pseudo-terminal: " + why);
    why = "no pseudo-terminal can be made here: " + why;
    return false;
}

pty_run::pty_run(const std::vector<std::string> &args)
{
    descriptor slave;
    bool unavailable = false;
    if (const std::string why = open_terminal(master, slave, unavailable); !why.empty())
        throw std::runtime_error("cannot make a pseudo-terminal: " + why);
    // The program leads a session of its own (spawn's), whose controlling
    // terminal is the slave.
    proc = spawn(
        [&] {
            return ioctl(slave.fd, TIOCSCTTY, 0) == 0 && dup2(slave.fd, 0) >= 0 &&
                   dup2(slave.fd, 1) >= 0;
        },
        args);
}

void type(const pty_run &t, std::string_view keys)
{
    while (!keys.empty()) {
        ssize_t n = write(t.master.fd, keys.data(), keys.size());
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
        pollfd p{t.master.fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        // A terminal the program has closed reads as an error, not as an end.
        ssize_t n = read(t.master.fd, buf, std::min(sizeof buf, want - got.size()));
        if (n <= 0)
            break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

int wait_exit(pty_run &t, std::chrono::milliseconds deadline)
{
    t.proc.deadline = std::min(t.proc.deadline, std::chrono::steady_clock::now() + deadline);
    try {
        return wait_for(t.proc);
    } catch (const std::runtime_error &) {
        return -1; // and it has been killed
    }
}
