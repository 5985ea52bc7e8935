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

} // namespace

pty_run::pty_run(const std::vector<std::string> &args)
    : master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC))
{
    descriptor slave(master.fd < 0 ? -1 : open_slave(master.fd));
    if (slave.fd < 0)
        throw std::runtime_error("cannot make a pseudo-terminal");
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
