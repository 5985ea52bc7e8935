#include "dispatch.h"

#include "avx2.h"
#include "neon.h"

namespace {

bool processor_has_avx2()
{
#ifdef NAMECODE_AVX2
    __builtin_cpu_init(); // this may run before the runtime's own start-up has asked
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
#else
    return false;
#endif
}

bool avx2_in_use = processor_has_avx2();
// Every aarch64 processor has NEON.
bool neon_in_use = neon_built;

} // namespace

bool avx2() { return avx2_in_use; }

bool neon() { return neon_in_use; }

void use_avx2(bool on) { avx2_in_use = on && processor_has_avx2(); }

void use_vectors(bool on)
{
    use_avx2(on);
    neon_in_use = on && neon_built;
}
