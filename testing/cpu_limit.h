// A test process's limit on the CPU time it uses. A test that loops uses it
// up within seconds and fails, saying so, where a wall-clock limit would wait
// for minutes; a loaded machine stretches the wall clock, not the CPU time.
// Linked into every test program: at start-up each takes its limit from
// FILTERS_CPU_LIMIT, whole seconds, which CMake sets for each test; with no
// limit there, none is set.
#pragma once

#include <chrono>

// The limit that FILTERS_CPU_LIMIT gives, or zero where it gives none.
std::chrono::seconds cpu_limit();

// Stops this process once it has used seconds of CPU time, all its threads
// together: a message on standard error, then exit status 1. On POSIX systems
// RLIMIT_CPU, which a child inherits, counting its own time from zero; on
// Windows a thread that looks at the process's time twice a second.
void limit_cpu(std::chrono::seconds seconds);

#ifndef _WIN32
// Sets the soft RLIMIT_CPU alone, as far as the hard limit allows, so that a
// child may have a larger one of its own: SIGXCPU comes once the process has
// used seconds of CPU time, and each second after. Safe in a child between
// fork and exec.
bool soft_cpu_limit(std::chrono::seconds seconds);
#endif
