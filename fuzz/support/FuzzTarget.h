#pragma once

#include <cstddef>
#include <cstdint>

// The entry point of every fuzz target, called once per input by libFuzzer in the fuzz configuration and by
// the replay driver elsewhere. It returns 0; a broken invariant ends the process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
