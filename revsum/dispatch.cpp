#include "dispatch.h"

#include "avx2.h"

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

bool in_use = processor_has_avx2();

} // namespace

bool avx2() { return in_use; }

void use_avx2(bool on) { in_use = on && processor_has_avx2(); }
