#include "fuzz_target.h"

#include <cstdio>
#include <cstdlib>

// Under libFuzzer a broken property is a crash: the fuzzer prints the stack and keeps the input.
void fuzzPropertyBroken(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "fuzz property broken: %s (%s:%d)\n", condition, file, line);
    std::abort();
}
