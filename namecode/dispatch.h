// Which path runs on this machine: chosen once, at start-up, as the widest
// this processor can run. Every path gives the same bytes.
#pragma once

#include "kernels.h"

#include <span>
#include <string_view>

// The kernels in use.
const kernels &path();

// The paths this build has, the portable words path first, the widest last.
std::span<const kernels *const> built_paths();

// Those of them that this processor runs, in the same order; start-up puts
// the last in use.
std::span<const kernels *const> runnable_paths();

// Puts the path of that name in use, so that tests can hold each path to the
// same cases; false, with nothing changed, if this machine cannot run it.
bool use_path(std::string_view name);
