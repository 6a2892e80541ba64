#pragma once

#include "GameApp/console/IDataSink.h"
#include "world/base/NonCopyable.h"

namespace zq
{

// Ends every write with "\r\n", so that each reply of the console is one telnet line.
class CrLfSinkDecorator : public IDataSink, private NonCopyable
{
public:
    explicit CrLfSinkDecorator(IDataSink& sink);

    using IDataSink::Write;
    // The bytes taken of the data and of the line end together.
    int Write(const unsigned char* data, int length) override;
    int32_t GetCurrentPos() const override;
    int32_t GetBytesLeft() const override;

private:
    IDataSink& sink;
};

} // namespace zq
