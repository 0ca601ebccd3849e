#pragma once

// Functions whose loops gain from wider vectors are built for several processor levels where the
// compiler and the loader allow it (GCC or clang on x86-64 Linux): the loader picks the version
// for the processor at hand. Such a function must be defined before its first use (clang asks it).
// Every version computes the same integers, so the choice never changes a picture or a file.
// Elsewhere the macros are empty and the function is built once, for the target's baseline.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__linux__)
#define INK_X86_CLONES 1
// Versions for 256-bit vectors (AVX2) and the baseline.
#define INK_CLONES_256 __attribute__((target_clones("arch=x86-64-v3", "default")))
// Versions for 512-bit vectors (AVX-512) and the baseline.
#define INK_CLONES_512 __attribute__((target_clones("arch=x86-64-v4", "default")))
#else
#define INK_X86_CLONES 0
#define INK_CLONES_256
#define INK_CLONES_512
#endif
