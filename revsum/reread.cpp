#include "reread.h"

#include <algorithm>
#include <cerrno>

namespace {
alignas(64) char reread[reread_block]; // the columns last read again
} // namespace

const char *read_again(const rereader &again, std::uint64_t at, std::size_t n, std::size_t &got,
                       int &err)
{
    got = 0;
    if (n == 0)
        return reread;
    long m = again(reread, std::min(n, sizeof reread), at);
    if (m <= 0) {
        err = m < 0 ? static_cast<int>(-m) : EIO;
        return nullptr;
    }
    got = static_cast<std::size_t>(m);
    return reread;
}
