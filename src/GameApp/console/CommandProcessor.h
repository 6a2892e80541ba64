#pragma once

#include "GameApp/console/CrLfSinkDecorator.h"
#include "GameApp/console/Dictionary.h"
#include "GameApp/console/IDataSink.h"
#include "GameApp/console/IDataSource.h"
#include "GameApp/console/SourceTokenizer.h"
#include "GameApp/console/TelnetCommandFilter.h"
#include "world/base/NonCopyable.h"
#include "world/base/tweaks/Tweak.h"
#include "world/base/tweaks/TweakRegistry.h"

namespace zq
{

// One console client's session: reads its command lines ("help", "list", "print", "set", "monitor",
// or the name of a registered function), answers each in lines ending "\r\n", and reports the
// variables it watches whenever they change.
class CommandProcessor : private NonCopyable
{
public:
    static constexpr int MaxMonitors = 256;
    // Further tokens of a line are ignored.
    static constexpr int MaxTokens = 32;
    static constexpr int MaxLineLength = 255;

    // The source, sink, registry and functions stay the caller's and outlive the processor.
    CommandProcessor(IDataSource& source, IDataSink& sink, TweakRegistry& registry,
                     const Dictionary& functions);

    // Processes every complete line that has arrived, then reports changed monitored variables. Never
    // waits for more input.
    void Update();

private:
    // A watched tweak, by its registry index, with the bytes of the value reported last.
    struct MonitoredVariable
    {
        int tweakIndex;
        unsigned char lastValue[16];
    };

    void ProcessLine(char* line);
    void List(int tokenCount);
    // Replies "Unknown variable" when no tweak has the name.
    const Tweak* FindNamed(const char* name);
    void Monitor(int tweakIndex);
    void UpdateMonitors();

    TelnetCommandFilter filter;
    SourceTokenizer tokenizer;
    CrLfSinkDecorator lineSink;
    IDataSink& replies;
    TweakRegistry& registry;
    const Dictionary& functions;
    int monitorCount;
    MonitoredVariable monitors[MaxMonitors];
};

} // namespace zq
