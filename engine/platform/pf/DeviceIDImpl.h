#pragma once

#include "lang/Array.h"
#include "lang/Object.h"
#include "lang/String.h"

namespace pf
{

// The identifier and its hash from the host's activity methods getUniqueId and getUniqueIdHash.
class DeviceIDImpl : public lang::Object
{
public:
    static constexpr int MAX_HASH_LENGTH = 127;

    lang::String getDeviceIDHash() const;
    lang::Array<unsigned char> getDeviceID() const;
};

} // namespace pf
