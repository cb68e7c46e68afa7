// The libFuzzer entry of one fuzz program: it holds one target (its source is linked beside this).
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kv::fuzz::Initialize();
    if (kv::fuzz::Targets().size() != 1) {
        std::fprintf(stderr, "fuzz: a fuzz program holds exactly one target\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    kv::fuzz::Run(kv::fuzz::Targets().front().Entry, Data, Size);
    return 0;
}
