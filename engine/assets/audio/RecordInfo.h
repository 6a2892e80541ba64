#pragma once

#include "lang/Array.h"
#include "lang/Object.h"

namespace audio
{

// One recording of an audio input: its handle and its sound.
class RecordInfo : public lang::Object
{
public:
    explicit RecordInfo(int handle) : handle(handle) {}

    int handle;
    lang::Array<unsigned char> data;
};

} // namespace audio
