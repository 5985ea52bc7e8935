/*
 * Ends the process through std::_Exit, so no destructors or exit handlers run.
 */
#include "contract.h"

#include <cstdio>
#include <cstdlib>

void broken(const char *what)
{
    static_cast<void>(std::fprintf(stderr, "revsum: internal error: %s\n", what));
    std::_Exit(70);
}
