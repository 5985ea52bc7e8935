#include "dispatch.h"

#include "avx2.h"
#include "neon.h"

namespace {

bool processor_has_avx2()
{
#ifdef REVSUM_AVX2
    __builtin_cpu_init(); // this may run before the runtime's own start-up has asked
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

const bool has_avx2 = processor_has_avx2();
bool in_use = true;

} // namespace

bool avx2() { return in_use && has_avx2; }

bool neon() { return in_use && neon_built; }

bool vectors() { return avx2() || neon(); }

void use_vectors(bool on) { in_use = on; }
