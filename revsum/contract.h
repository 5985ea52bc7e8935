// Contracts whose breach would make the run loop or lose columns: checked in
// every build, cheaply, once a step or a block and never once a byte.
#pragma once

// Ends the run at once, with "revsum: internal error: " and what broke on
// standard error and the status 70 (sysexits' EX_SOFTWARE); nothing more is
// written to standard output.
[[noreturn]] void broken(const char *what);

// Ends the run as broken says unless kept holds.
inline void require(bool kept, const char *what)
{
    if (!kept) [[unlikely]]
        broken(what);
}
