// Where a file's block boundaries fall in a buffer of output bound for it,
// whose first byte goes at offset start in the file. Each program keeps its
// own copy of this file.
#pragma once

#include <cstddef>
#include <cstdint>

// The buffer's byte at which the file's next boundary of blocks of block
// bytes falls: block itself where start is on one.
constexpr std::size_t next_boundary(std::uint64_t start, std::size_t block)
{
    return block - static_cast<std::size_t>(start % block);
}

// The last boundary at or before the buffer's byte at; 0 where none is.
constexpr std::size_t last_boundary(std::uint64_t start, std::size_t at, std::size_t block)
{
    const std::size_t edge = next_boundary(start, block);
    return at < edge ? 0 : at - (at - edge) % block;
}
