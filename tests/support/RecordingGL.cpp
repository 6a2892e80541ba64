/*
 * Keeps the log and the real GL table in file-wide state, because GL entries are plain function
 * pointers with no object to refer to. The constructor swaps in a table of Forward functions; each
 * logs its call and passes it on through s_real, and the destructor installs s_real again. The log
 * survives the destructor and is emptied by the next constructor.
 */
#include "RecordingGL.h"

#include "gr/GLFunctions.h"

#include <algorithm>
#include <stdexcept>

namespace test
{

namespace
{

std::vector<std::string> s_calls;
gr::GLFunctions s_real;
bool s_recording = false;

// One forwarding function per table entry, told apart by the entry it stands for.
template <auto Entry, class Function> struct Forward;

// The member pointer Entry makes each table entry a class of its own, with its own name and a
// call() whose signature is taken from the entry's type.
template <auto Entry, class Result, class... Args> struct Forward<Entry, Result (*)(Args...)>
{
    static inline const char* name = nullptr;

    static Result call(Args... args)
    {
        s_calls.push_back(RecordingGL::call(name, args...));
        return (s_real.*Entry)(args...);
    }
};

} // namespace

RecordingGL::RecordingGL()
{
    if (s_recording)
    {
        throw std::logic_error("only one RecordingGL at a time");
    }
    // Filled before the recording table goes in, as each forwarder calls through it.
    s_real = gr::GLFunctions::load();
    gr::GLFunctions recording = s_real;
#define TEST_RECORD(function)                                                                                \
    {                                                                                                        \
        using Entry = Forward<&gr::GLFunctions::function, decltype(gr::GLFunctions::function)>;              \
        Entry::name = #function;                                                                             \
        recording.function = &Entry::call;                                                                   \
    }
#define TEST_RECORD_EXTENSION(function, type) TEST_RECORD(function)
    GR_GL_CORE_FUNCTIONS(TEST_RECORD)
    GR_GL_EXTENSION_FUNCTIONS(TEST_RECORD_EXTENSION)
#undef TEST_RECORD
#undef TEST_RECORD_EXTENSION
    gr::GLFunctions::install(recording);
    s_recording = true;
    s_calls.clear();
}

RecordingGL::~RecordingGL()
{
    gr::GLFunctions::install(s_real);
    s_recording = false;
}

const std::vector<std::string>& RecordingGL::calls() const
{
    return s_calls;
}

std::vector<std::string> RecordingGL::calls(const std::string& function) const
{
    std::vector<std::string> selected;
    // The bracket keeps glClear from matching glClearColor.
    const std::string prefix = function + "(";
    for (const std::string& call : s_calls)
    {
        if (call.compare(0, prefix.size(), prefix) == 0)
        {
            selected.push_back(call);
        }
    }
    return selected;
}

int RecordingGL::count(const std::string& function) const
{
    return static_cast<int>(calls(function).size());
}

void RecordingGL::clear()
{
    s_calls.clear();
}

} // namespace test
