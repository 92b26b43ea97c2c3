#pragma once
// What the processor offers beyond the baseline the program is built for: hot loops take a wider path where it
// does, with the same results.
#if defined(__x86_64__) && defined(__GNUC__)
#define TUNMILL_X86_DISPATCH 1
inline const bool HasAvx2 = __builtin_cpu_supports("avx2");
#endif
