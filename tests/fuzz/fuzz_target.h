#pragma once

// One fuzz target is one function of arbitrary bytes that checks the properties its code must
// keep for every input. Built with clang and -DTAVORA_LIBFUZZER it is libFuzzer's entry point,
// and a broken property aborts so that the fuzzer keeps the input. Built into the replay test
// (any compiler), it registers itself under its name and a broken property throws, so that the
// test names the kept input that broke it.

#include <cstddef>
#include <cstdint>
#include <string>

struct FuzzPropertyBroken {
    std::string what;
};

[[noreturn]] void fuzzPropertyBroken(const char* condition, const char* file, int line);

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            fuzzPropertyBroken(#condition, __FILE__, __LINE__);                                                        \
    } while (false)

#ifdef TAVORA_LIBFUZZER
#define TAVORA_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#else
using FuzzFunction = int (*)(const std::uint8_t* data, std::size_t size);
bool registerFuzzTarget(const char* name, FuzzFunction function);
#define TAVORA_FUZZ_TARGET(name)                                                                                       \
    static int fuzz_##name(const std::uint8_t* data, std::size_t size);                                                \
    [[maybe_unused]] static const bool registered_##name = registerFuzzTarget(#name, fuzz_##name);                     \
    static int fuzz_##name(const std::uint8_t* data, std::size_t size)
#endif
