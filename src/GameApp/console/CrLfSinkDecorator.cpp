/*
 * Passes each write on to a wrapped sink and then sends a carriage return and a line feed through
 * the same sink.
 */
#include "GameApp/console/CrLfSinkDecorator.h"

namespace zq
{

CrLfSinkDecorator::CrLfSinkDecorator(IDataSink& wrapped) : sink(wrapped) {}

int CrLfSinkDecorator::Write(const unsigned char* data, int length)
{
    static const unsigned char LineEnd[] = {'\r', '\n'};
    const int taken = sink.Write(data, length);
    // Five data bytes taken in full give 7.
    return taken + sink.Write(LineEnd, sizeof LineEnd);
}

int32_t CrLfSinkDecorator::GetCurrentPos() const
{
    return sink.GetCurrentPos();
}

int32_t CrLfSinkDecorator::GetBytesLeft() const
{
    return sink.GetBytesLeft();
}

} // namespace zq
