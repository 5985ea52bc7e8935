// Runs of a program with its standard output a regular file that holds bytes
// already, for the end-to-end tests.
#pragma once

#include "run.h"

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

// Where a run's output goes in a file holding before: opened with flags
// (O_APPEND or none) and moved to at first.
struct file_place {
    const char *what;
    int flags;
    off_t at;
};

inline const std::string bytes_before = "0123456789a"; // 11 bytes

inline const file_place file_places[] = {
    {"at an odd offset", 0, 3},
    {"past the end", 0, 20},
    {"appended", O_APPEND, 0},
    {"appended, moved into the file first", O_APPEND, 5},
};

// What the file holds after output out was written at place.
inline std::string written_at(const file_place &place, const std::string &out)
{
    if ((place.flags & O_APPEND) != 0)
        return bytes_before + out;
    std::string file = bytes_before;
    file.resize(static_cast<std::size_t>(place.at), '\0');
    return file + out;
}

// The file's bytes after a run on input with args and its standard output
// the file at place; the run's exit status in status.
inline std::string run_into_file(std::string_view input, const file_place &place, int &status,
                                 const std::vector<std::string> &args = {})
{
    temp_file in(input), out(bytes_before);
    descriptor from(open(in.path.c_str(), O_RDONLY | O_CLOEXEC)),
        to(open(out.path.c_str(), O_WRONLY | O_CLOEXEC | place.flags));
    status = -1;
    if (lseek(to.fd, place.at, SEEK_SET) != place.at)
        return {};
    child c = spawn([&] { return dup2(from.fd, 0) >= 0 && dup2(to.fd, 1) >= 0; }, args);
    status = wait_for(c);
    std::ifstream f(out.path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Runs on input into the file at each place, each leaving the bytes before it
// and then out.
inline void expect_written_at_each_place(std::string_view input, const std::string &out)
{
    for (const file_place &at : file_places) {
        int status = 0;
        std::string file = run_into_file(input, at, status);
        EXPECT_EQ(status, 0) << at.what;
        EXPECT_TRUE(same_bytes(written_at(at, out), file)) << at.what;
    }
}
