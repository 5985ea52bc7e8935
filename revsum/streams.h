// The process's standard streams, as the program reads and writes them: the
// bytes pass unchanged on every system, a read or write that would block waits
// until it can go on, and a call cut short by a signal is made again.
#pragma once

#include <cstddef>
#include <cstdint>

// Makes standard error write its bytes as they are, where the system would
// otherwise translate line ends.
void binary_stderr();

// Grows a pipe on standard input or output to most bytes (1 MiB), or to what
// the system allows, so that a writer and a reader on other processors take
// turns less often. A pipe is never shrunk, and a refusal changes nothing.
// Linux alone can grow a pipe; elsewhere this does nothing.
void grow_pipes(int most = 1 << 20);

// Where standard output is a regular file, the offset in it of the next byte
// written (its end, where it is opened to append); -1 elsewhere, and on
// Windows.
std::int64_t output_offset();

// Reads up to n bytes of standard input into p: the count read, 0 at its end,
// or -errno.
long read_input(char *p, std::size_t n);

// Writes up to n bytes from p to standard output: the count written, or -errno.
long write_output(const char *p, std::size_t n);

// Whether a read of standard input would return now, with bytes or at its
// end, rather than wait for input.
bool input_ready();
