/*
 * Runs each byte of a wrapped source through a small state machine and stores only what arrives in
 * the Text state. The state is a member, so the next Read resumes a command that was cut off.
 * Position and bytes left come straight from the wrapped source and count command bytes too, so
 * Read may deliver 0 although GetBytesLeft was above 0.
 */
#include "GameApp/console/TelnetCommandFilter.h"

namespace zq
{

namespace
{

constexpr unsigned char InterpretAsCommand = 255;
constexpr unsigned char SubnegotiationBegin = 250;
constexpr unsigned char SubnegotiationEnd = 240;
// WILL, WONT, DO and DONT (251 to 254) each carry one option byte.
constexpr unsigned char FirstOptionCommand = 251;

} // namespace

TelnetCommandFilter::TelnetCommandFilter(IDataSource& wrapped) : source(wrapped), state(Text) {}

int TelnetCommandFilter::Read(unsigned char* buffer, int length)
{
    int stored = 0;
    unsigned char byte = 0;
    // The room is tested first, so no byte is taken from the source that could not be stored.
    while (stored < length && source.Read(&byte, 1) == 1)
    {
        switch (state)
        {
        case Text:
            if (byte == InterpretAsCommand)
            {
                state = Command;
            }
            else
            {
                buffer[stored++] = byte;
            }
            break;
        case Command:
            // The bytes 255 253 1 go through Command and Option back to Text and store nothing.
            // 255 also lies above 251 and has to be excluded.
            if (byte >= FirstOptionCommand && byte != InterpretAsCommand)
            {
                state = Option;
            }
            else if (byte == SubnegotiationBegin)
            {
                state = Subnegotiation;
            }
            else
            {
                // Any other command, a doubled 255 included, is dropped with its 255.
                state = Text;
            }
            break;
        case Option:
            state = Text;
            break;
        case Subnegotiation:
            // Payload is dropped until 255 240 ends it; the byte after 240 is text again.
            if (byte == InterpretAsCommand)
            {
                state = SubnegotiationCommand;
            }
            break;
        case SubnegotiationCommand:
            // A doubled 255 is a data byte of the subnegotiation, which goes on.
            state = byte == SubnegotiationEnd ? Text : Subnegotiation;
            break;
        }
    }
    return stored;
}

void TelnetCommandFilter::Seek(int position)
{
    source.Seek(position);
}

bool TelnetCommandFilter::IsValid() const
{
    return source.IsValid();
}

int32_t TelnetCommandFilter::GetCurrentPos() const
{
    return source.GetCurrentPos();
}

int32_t TelnetCommandFilter::GetBytesLeft() const
{
    return source.GetBytesLeft();
}

} // namespace zq
