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
bool avx2_in_use = has_avx2;
bool neon_in_use = neon_built; // every aarch64 processor has NEON

} // namespace

bool avx2() { return avx2_in_use; }

bool neon() { return neon_in_use; }

bool vectors() { return avx2_in_use || neon_in_use; }

void use_vectors(bool on)
{
    avx2_in_use = on && has_avx2;
    neon_in_use = on && neon_built;
}
