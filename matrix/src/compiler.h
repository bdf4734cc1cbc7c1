#pragma once

// Hints for the few places where they measurably matter.
#if defined(_MSC_VER)
#define ZENTHRA_NOINLINE __declspec(noinline)
#else
#define ZENTHRA_NOINLINE __attribute__((noinline))
#endif
