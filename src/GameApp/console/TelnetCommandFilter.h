#pragma once

#include "GameApp/console/IDataSource.h"
#include "world/base/NonCopyable.h"

namespace zq
{

// Passes a telnet client's text through and drops its protocol commands (option negotiation and
// subnegotiation), so that they never reach a command line. A command split across two reads is
// still dropped whole.
class TelnetCommandFilter : public IDataSource, private NonCopyable
{
public:
    explicit TelnetCommandFilter(IDataSource& source);

    // The text bytes among what the wrapped source delivers now, up to length.
    int Read(unsigned char* buffer, int length) override;
    void Seek(int position) override;
    bool IsValid() const override;
    int32_t GetCurrentPos() const override;
    int32_t GetBytesLeft() const override;

private:
    // Where the filter stands in the telnet byte stream.
    enum State
    {
        Text,
        Command,
        Option,
        Subnegotiation,
        SubnegotiationCommand
    };

    IDataSource& source;
    State state;
};

} // namespace zq
