/*
 * Runs the library frame by frame inside the calling process, through a Java VM, an off-screen
 * surface and a clock that moves only when the frame loop moves it. ParseOption fills Options from
 * the command line, and Run then sets up surface, data folder, VM settings, native bindings,
 * renderer and script in that order before it initialises the library. Each frame passes from the
 * caller's beforeFrame to the script, to the library's update and finally to the pictures. Touch,
 * Key and Picture reach the run through m_running, which is set only while Run is under way. JNI
 * failures are turned into C++ exceptions by throwIfPending, so set-up is undone by destructors.
 */
#include "InProcessHost.h"

#include "EglSurface.h"
#include "EntryLayer.h"
#include "audio/AudioOutputImpl.h"
#include "common/HostRenderer.h"
#include "common/Jvm.h"
#include "common/PngFile.h"
#include "common/ToolOptions.h"
#include "lang/System.h"

#include <GLES/gl.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace tools
{

namespace
{

// ---- The library's clock: 1/60 s per frame

int64_t s_clockMicros = 0;

// Handed to lang::System::setClock, so time stands still for the library until Run assigns
// s_clockMicros again, however long a frame takes in real time.
int64_t frameClock()
{
    return s_clockMicros;
}

// Microseconds of the library's clock at the start of a frame, from a start far from zero.
int64_t frameStart(int frame)
{
    // Multiplying before dividing keeps the rounding from adding up: frames 1, 2 and 3 start
    // 16666, 33333 and 50000 microseconds after the start, and frame 60 exactly 1000000. The
    // product is taken in 64 bits because 1000000 times a frame number passes the 32-bit range
    // from frame 2148 on.
    const int64_t start = 1000000000000LL;
    return start + static_cast<int64_t>(frame) * 1000000 / 60;
}

// ---- Java

// Turns a pending Java exception into a std::runtime_error with its message.
void throwIfPending(JNIEnv* env, const std::string& what)
{
    // Cheap when nothing is pending, so callers put it after each group of JNI calls that may
    // throw; what becomes the start of the message.
    if (!env->ExceptionCheck())
    {
        return;
    }
    jthrowable thrown = env->ExceptionOccurred();
    // JNI allows hardly any call while an exception is pending, so it is cleared before the lookup
    // of getMessage; the local reference keeps the throwable itself.
    env->ExceptionClear();
    jclass throwable = env->FindClass("java/lang/Throwable");
    auto message = static_cast<jstring>(
        env->CallObjectMethod(thrown, env->GetMethodID(throwable, "getMessage", "()Ljava/lang/String;")));
    std::string text = what;
    // getMessage can throw in its turn or return null, and then the text is what alone, without a
    // colon.
    if (!env->ExceptionCheck() && message)
    {
        const char* chars = env->GetStringUTFChars(message, nullptr);
        text += std::string(": ") + chars;
        env->ReleaseStringUTFChars(message, chars);
    }
    // Drops an exception that getMessage raised, so that the VM has none pending when the C++
    // exception leaves.
    env->ExceptionClear();
    env->DeleteLocalRef(message);
    env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(thrown);
    throw std::runtime_error(text);
}

// Goes through toString, so it takes strings and other objects alike; Run uses it for the script's
// tool commands and for its pictures. The characters are copied before they are given back to the
// VM.
std::string stringOf(JNIEnv* env, jobject object)
{
    jclass objectClass = env->FindClass("java/lang/Object");
    auto text = static_cast<jstring>(
        env->CallObjectMethod(object, env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;")));
    throwIfPending(env, "naming a picture");
    const char* chars = env->GetStringUTFChars(text, nullptr);
    const std::string result = chars;
    env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(objectClass);
    return result;
}

// The property belongs to the whole VM and outlasts the run. setProperty returns the value it
// replaces, which is a local reference to release as well.
void setSystemProperty(JNIEnv* env, const char* name, const std::string& value)
{
    jclass system = env->FindClass("java/lang/System");
    jstring key = env->NewStringUTF(name);
    jstring text = env->NewStringUTF(value.c_str());
    jobject previous = env->CallStaticObjectMethod(
        system,
        env->GetStaticMethodID(system, "setProperty",
                               "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"),
        key, text);
    throwIfPending(env, std::string("setting the system property ") + name);
    env->DeleteLocalRef(previous);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(key);
    env->DeleteLocalRef(system);
}

// ll or ll_CC, as "de" or "de_DE".
void setDefaultLocale(JNIEnv* env, const std::string& code)
{
    const size_t separator = code.find('_');
    const std::string language = code.substr(0, separator);
    // Without an underscore the separator is npos, and npos + 1 wraps to 0, so the substring would
    // give the language again as the country. "de_DE" gives "de" and "DE"; "de" gives "de" and an
    // empty country.
    const std::string country = separator == std::string::npos ? "" : code.substr(separator + 1);
    jclass localeClass = env->FindClass("java/util/Locale");
    jstring languageText = env->NewStringUTF(language.c_str());
    jstring countryText = env->NewStringUTF(country.c_str());
    jobject locale = env->NewObject(
        localeClass, env->GetMethodID(localeClass, "<init>", "(Ljava/lang/String;Ljava/lang/String;)V"),
        languageText, countryText);
    // Checked before setDefault, which needs a locale that was really made.
    throwIfPending(env, "making the locale " + code);
    env->CallStaticVoidMethod(
        localeClass, env->GetStaticMethodID(localeClass, "setDefault", "(Ljava/util/Locale;)V"), locale);
    throwIfPending(env, "setting the locale " + code);
    env->DeleteLocalRef(locale);
    env->DeleteLocalRef(countryText);
    env->DeleteLocalRef(languageText);
    env->DeleteLocalRef(localeClass);
}

// A missing class or a method the class does not declare shows as a Java exception, which is
// reported first with its message; the result code catches a refusal that left no exception.
void bind(JNIEnv* env, const char* className, const JNINativeMethod* methods, int count)
{
    jclass bound = env->FindClass(className);
    throwIfPending(env, std::string("finding the host class ") + className);
    const jint result = env->RegisterNatives(bound, methods, count);
    throwIfPending(env, std::string("binding the native methods of ") + className);
    env->DeleteLocalRef(bound);
    if (result != JNI_OK)
    {
        throw std::runtime_error(std::string("binding the native methods of ") + className + " failed");
    }
}

// JNINativeMethod holds a plain void*, while each export has its own signature, hence a template
// over the function type.
template <class Function> void* address(Function function)
{
    return reinterpret_cast<void*>(function);
}

// Every native method of the host classes, bound to the exports as loading the library binds them.
void bindExports(JNIEnv* env)
{
    const JNINativeMethod renderer[] = {
        {const_cast<char*>("nativeInit"), const_cast<char*>("(IILjava/lang/String;)I"),
         address(Java_com_kelto_lu4m_MyRenderer_nativeInit)},
        {const_cast<char*>("nativeUpdate"), const_cast<char*>("()I"),
         address(Java_com_kelto_lu4m_MyRenderer_nativeUpdate)},
        {const_cast<char*>("nativeGetFailure"), const_cast<char*>("()Ljava/lang/String;"),
         address(Java_com_kelto_lu4m_MyRenderer_nativeGetFailure)},
        {const_cast<char*>("nativeResize"), const_cast<char*>("(II)I"),
         address(Java_com_kelto_lu4m_MyRenderer_nativeResize)},
        {const_cast<char*>("nativeInput"), const_cast<char*>("(IFFI)V"),
         address(Java_com_kelto_lu4m_MyRenderer_nativeInput)},
        {const_cast<char*>("nativeKeyInput"), const_cast<char*>("(III)V"),
         address(Java_com_kelto_lu4m_MyRenderer_nativeKeyInput)},
        {const_cast<char*>("nativePause"), const_cast<char*>("()V"),
         address(Java_com_kelto_lu4m_MyRenderer_nativePause)},
        {const_cast<char*>("nativeResume"), const_cast<char*>("()V"),
         address(Java_com_kelto_lu4m_MyRenderer_nativeResume)},
        {const_cast<char*>("nativeDeinit"), const_cast<char*>("()V"),
         address(Java_com_kelto_lu4m_MyRenderer_nativeDeinit)},
        {const_cast<char*>("nativeLoadFromUrl"), const_cast<char*>("(Ljava/lang/String;)V"),
         address(Java_com_kelto_lu4m_MyRenderer_nativeLoadFromUrl)},
        {const_cast<char*>("nativeGetPossibleOrientations"), const_cast<char*>("()I"),
         address(Java_com_kelto_lu4m_MyRenderer_nativeGetPossibleOrientations)}};
    bind(env, "com/kelto/lu4m/MyRenderer", renderer, sizeof(renderer) / sizeof(renderer[0]));
    // J stands for a Java long and Z for a boolean, so urlLoadedCallback takes a long, a boolean
    // and a String.
    const JNINativeMethod webView[] = {
        {const_cast<char*>("urlLoadedCallback"), const_cast<char*>("(JZLjava/lang/String;)V"),
         address(Java_com_kelto_lu4m_WebViewWrapper_urlLoadedCallback)},
        {const_cast<char*>("linkClickedCallback"), const_cast<char*>("(JLjava/lang/String;)I"),
         address(Java_com_kelto_lu4m_WebViewWrapper_linkClickedCallback)},
        {const_cast<char*>("callLuaFunction"), const_cast<char*>("(JLjava/lang/String;)V"),
         address(Java_com_kelto_lu4m_WebViewWrapper_callLuaFunction)}};
    bind(env, "com/kelto/lu4m/WebViewWrapper", webView, sizeof(webView) / sizeof(webView[0]));
    // [B is a Java byte array; the method takes a long, that array and an int.
    const JNINativeMethod audio[] = {{const_cast<char*>("nativeMixData"), const_cast<char*>("(J[BI)V"),
                                      address(Java_com_kelto_lu4m_AudioOutput_nativeMixData)}};
    bind(env, "com/kelto/lu4m/AudioOutput", audio, 1);
}

// The host's script parser over the file, or its empty script.
jobject readScript(JNIEnv* env, const std::string& path)
{
    jclass scriptClass = env->FindClass("com/kelto/lu4m/desktop/InputScript");
    throwIfPending(env, "finding the host's script parser");
    jobject script = nullptr;
    // An empty path still gives a script object, so Run can play every frame through the same
    // calls whether or not a script was named.
    if (path.empty())
    {
        script = env->CallStaticObjectMethod(
            scriptClass,
            env->GetStaticMethodID(scriptClass, "empty", "()Lcom/kelto/lu4m/desktop/InputScript;"));
        throwIfPending(env, "making an empty script");
    }
    else
    {
        jclass fileClass = env->FindClass("java/io/File");
        jstring name = env->NewStringUTF(path.c_str());
        jobject file =
            env->NewObject(fileClass, env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"), name);
        jobject filePath =
            env->CallObjectMethod(file, env->GetMethodID(fileClass, "toPath", "()Ljava/nio/file/Path;"));
        throwIfPending(env, "the script " + path);
        script = env->CallStaticObjectMethod(
            scriptClass,
            env->GetStaticMethodID(scriptClass, "read",
                                   "(Ljava/nio/file/Path;)Lcom/kelto/lu4m/desktop/InputScript;"),
            filePath);
        // Releasing local references is one of the few things JNI permits with an exception
        // pending, so the check for a failed read can wait until after these lines.
        env->DeleteLocalRef(filePath);
        env->DeleteLocalRef(file);
        env->DeleteLocalRef(name);
        env->DeleteLocalRef(fileClass);
        throwIfPending(env, "cannot read the script " + path);
    }
    env->DeleteLocalRef(scriptClass);
    return script;
}

// Tells the script the data folder its file waits look in.
void setScriptDataDir(JNIEnv* env, jobject script, const std::string& dataDir)
{
    jclass pathsClass = env->FindClass("java/nio/file/Paths");
    jclass stringClass = env->FindClass("java/lang/String");
    jstring name = env->NewStringUTF(dataDir.c_str());
    // Paths.get has a variable argument list, which JNI sees as an ordinary array parameter; no
    // further parts means an array of length 0.
    jobjectArray more = env->NewObjectArray(0, stringClass, nullptr);
    jobject path = env->CallStaticObjectMethod(
        pathsClass,
        env->GetStaticMethodID(pathsClass, "get", "(Ljava/lang/String;[Ljava/lang/String;)Ljava/nio/file/Path;"),
        name, more);
    throwIfPending(env, "the data folder " + dataDir);
    jclass scriptClass = env->GetObjectClass(script);
    env->CallVoidMethod(script, env->GetMethodID(scriptClass, "setDataDir", "(Ljava/nio/file/Path;)V"), path);
    throwIfPending(env, "handing the script the data folder");
    env->DeleteLocalRef(scriptClass);
    env->DeleteLocalRef(path);
    env->DeleteLocalRef(more);
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(stringClass);
    env->DeleteLocalRef(pathsClass);
}

// The message of the exception that ended the library's initialisation or its last frame; empty for none.
std::string libraryFailure(JNIEnv* env, jobject renderer, jmethodID getFailure)
{
    // A null answer becomes an empty string, so callers can test for a message with empty(). Run
    // asks this after a failed initialisation and after an update that returned 0.
    auto text = static_cast<jstring>(env->CallObjectMethod(renderer, getFailure));
    throwIfPending(env, "asking the library why it ended");
    if (!text)
    {
        return std::string();
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    const std::string message = chars;
    env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);
    return message;
}

// The frame on the surface, top row first, without alpha as the screen shows it.
void savePicture(const host::EglSurface& surface, const std::string& path)
{
    const int width = surface.width();
    const int height = surface.height();
    std::vector<unsigned char> rows(static_cast<size_t>(width) * height * 4);
    // Asks for rows without padding, which is how the buffer is sized: at width 1024 each row is
    // 4096 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    std::vector<unsigned char> picture(rows.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
    {
        // OpenGL delivers the bottom row first and the picture wants the top one first. With a
        // height of 768, picture row 0 comes from row 767 and picture row 767 from row 0.
        std::copy_n(rows.data() + (height - 1 - y) * stride, stride, picture.data() + y * stride);
    }
    // Alpha is the fourth byte of each pixel, at offsets 3, 7, 11 and so on; 255 makes the picture
    // opaque whatever the library's blending left there.
    for (size_t alpha = 3; alpha < picture.size(); alpha += 4)
    {
        picture[alpha] = 255;
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name such as shot.png has an empty parent, which names no folder to create.
    if (!parent.empty())
    {
        std::filesystem::create_directories(parent);
    }
    PngFile::write(path, width, height, picture.data());
}

// ---- Options

bool wholeNumber(const char* text, int minimum, int& value)
{
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    // Refuses text without a number, such as "" or "abc", and a number with something after it,
    // such as "12x". The upper limit of 1000000 also refuses numbers too large for a long, which
    // strtol returns as its largest value, and keeps the cast to int exact. On refusal, value
    // keeps what it had.
    if (end == text || *end != 0 || number < minimum || number > 1000000)
    {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

// Two to eight letters, then optionally an underscore and two letters or three digits.
bool isLocaleCode(const std::string& code)
{
    // Only the first underscore separates, so a second one lands in the country part and fails its
    // checks: "de_DE" and "es_419" pass, while "de_" and "de_DE_x" do not.
    const size_t separator = code.find('_');
    const std::string language = code.substr(0, separator);
    if (language.size() < 2 || language.size() > 8)
    {
        return false;
    }
    for (const char c : language)
    {
        // The character functions are undefined for negative values, which a plain char can hold,
        // hence the cast here and below.
        if (!std::isalpha(static_cast<unsigned char>(c)))
        {
            return false;
        }
    }
    if (separator == std::string::npos)
    {
        return true;
    }
    const std::string country = code.substr(separator + 1);
    const bool letters = country.size() == 2 && std::isalpha(static_cast<unsigned char>(country[0])) &&
                         std::isalpha(static_cast<unsigned char>(country[1]));
    const bool digits = country.size() == 3 && std::isdigit(static_cast<unsigned char>(country[0])) &&
                        std::isdigit(static_cast<unsigned char>(country[1])) &&
                        std::isdigit(static_cast<unsigned char>(country[2]));
    return letters || digits;
}

} // namespace

// ---- Options

const char* InProcessHost::OptionsUsage()
{
    return "  --assets DIR              the asset tree (default: the build's)\n"
           "  --data-dir DIR            the writable data folder (default: a fresh temporary one)\n"
           "  --width W --height H      surface size (default: 1024 768)\n"
           "  --frames N                frames to run, 1/60 s each (default: 600)\n"
           "  --locale CODE             the host's default locale, as de_DE\n"
           "  --wav FILE                record the mixed sound as a WAV file\n"
           "  --script FILE             timed input in the lu4m-host script form\n"
           "  --screenshot FRAME:PATH   a PNG of a frame (repeatable)\n";
}

// Takes one option per call, so a tool calls it repeatedly and tries its own options when it
// returns false. A known option with a bad value throws instead of returning false, so it is not
// mistaken for an unknown word.
bool InProcessHost::ParseOption(ToolOptions& line, Options& options)
{
    std::string value;
    const auto takeSize = [&](const char* option, int& size)
    {
        if (!line.take(option, value))
        {
            return false;
        }
        // wholeNumber itself accepts up to 1000000, so the surface limit needs its own test: 16384
        // passes and 16385 is refused.
        if (!wholeNumber(value.c_str(), 1, size) || size > 16384)
        {
            throw ToolError(std::string(option) + " takes a whole number from 1 to 16384, not '" + value +
                            "'");
        }
        return true;
    };
    // The chain stops at the first option that matches, so no more than one option is taken.
    if (line.take("--assets", options.assets) || line.take("--data-dir", options.dataDir) ||
        line.take("--wav", options.wav) || line.take("--script", options.script) ||
        takeSize("--width", options.width) || takeSize("--height", options.height))
    {
        return true;
    }
    if (line.take("--frames", value))
    {
        if (!wholeNumber(value.c_str(), 1, options.frames))
        {
            throw ToolError("--frames takes a whole number from 1, not '" + value + "'");
        }
        return true;
    }
    if (line.take("--locale", options.locale))
    {
        if (!isLocaleCode(options.locale))
        {
            throw ToolError("--locale takes a code such as de or de_DE, not '" + options.locale + "'");
        }
        return true;
    }
    if (!line.take("--screenshot", value))
    {
        return false;
    }
    // Splits at the first colon, so the path may contain others: "10:out/a:b.png" is frame 10 and
    // the path "out/a:b.png". Both "10:" and ":a.png" are refused, for want of a path and of a
    // frame.
    const size_t colon = value.find(':');
    int frame = 0;
    if (colon == std::string::npos || colon + 1 == value.size() ||
        !wholeNumber(value.substr(0, colon).c_str(), 0, frame))
    {
        throw ToolError("--screenshot takes FRAME:PATH, not '" + value + "'");
    }
    // Appends, so the same frame can be named again for another file. A frame the run does not
    // reach leaves its pictures untaken.
    options.screenshots[frame].push_back(value.substr(colon + 1));
    return true;
}

// ---- The run

InProcessHost::InProcessHost(const Options& options) : m_options(options) {}

// The order of the local objects matters, since they are destroyed in reverse: m_running is
// cleared first, then the renderer goes, then the clock is reset and the temporary folder removed,
// and the surface goes last. This holds as well when an exception ends the run.
InProcessHost::Ending InProcessHost::Run(const std::function<void(int frame)>& beforeFrame)
{
    host::EglSurface surface;
    if (!surface.create(m_options.width, m_options.height))
    {
        throw std::runtime_error("cannot create the off-screen surface: " + surface.error());
    }
    std::string dataDir = m_options.dataDir;
    std::string temporary;
    if (dataDir.empty())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lu4m-host-data-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs the string's own
        // buffer, and afterwards pattern is the real folder.
        if (!mkdtemp(pattern.data()))
        {
            throw std::runtime_error("cannot make a temporary data folder");
        }
        // temporary is set only here, so the clean-up removes a folder that this run made and
        // leaves one given by the caller.
        dataDir = temporary = pattern;
    }
    else
    {
        std::filesystem::create_directories(dataDir);
    }
    struct Cleanup
    {
        std::string folder;
        ~Cleanup()
        {
            lang::System::setClock(nullptr);
            if (!folder.empty())
            {
                // The overload with an error code reports a failed removal without throwing, as
                // the destructor may run while another exception is on its way.
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        }
    } cleanup{temporary};

    JNIEnv* const env = Jvm::env();
    // The tools run headless: sound goes to the recording or nowhere, never to a device.
    setSystemProperty(env, "lu4m.audio.device", "none");
    if (!m_options.wav.empty())
    {
        setSystemProperty(env, "lu4m.audio.wav", m_options.wav);
    }
    if (!m_options.locale.empty())
    {
        setDefaultLocale(env, m_options.locale);
    }
    // The bindings have to stand before the first native method is called through Java, which is
    // nativeInit below.
    bindExports(env);
    const HostRenderer renderer(m_options.assets, dataDir);
    struct Running
    {
        InProcessHost& host;
        ~Running() { host.m_running = nullptr; }
    } running{*this};
    // Opens Touch, Key and Picture for the run, and forgets a Stop left over from an earlier one.
    // The Running object above closes them again however Run is left.
    m_running = &renderer;
    m_stopping = false;
    jobject script = readScript(env, m_options.script);
    jclass scriptClass = env->GetObjectClass(script);
    env->CallVoidMethod(script,
                        env->GetMethodID(scriptClass, "applyAnswers", "(Lcom/kelto/lu4m/MyRenderer;)V"),
                        renderer.object());
    throwIfPending(env, "the script's answers");
    // Made absolute, like the path for nativeInit, so that script and library name the same folder
    // without depending on a working directory.
    setScriptDataDir(env, script, std::filesystem::absolute(dataDir).string());
    // Method IDs are not references and stay valid while their class is loaded, so they are looked
    // up once here and not in each frame.
    const jmethodID play =
        env->GetMethodID(scriptClass, "play", "(ILcom/kelto/lu4m/MyRenderer;Ljava/util/List;)Z");
    const jmethodID toolCommands = env->GetMethodID(scriptClass, "toolCommandsAt", "(I)[Ljava/lang/String;");
    jclass rendererClass = env->GetObjectClass(renderer.object());
    const jmethodID init = env->GetMethodID(rendererClass, "nativeInit", "(IILjava/lang/String;)I");
    const jmethodID resize = env->GetMethodID(rendererClass, "nativeResize", "(II)I");
    const jmethodID update = env->GetMethodID(rendererClass, "nativeUpdate", "()I");
    const jmethodID deinit = env->GetMethodID(rendererClass, "nativeDeinit", "()V");
    const jmethodID getFailure = env->GetMethodID(rendererClass, "nativeGetFailure", "()Ljava/lang/String;");
    jclass listClass = env->FindClass("java/util/ArrayList");
    const jmethodID newList = env->GetMethodID(listClass, "<init>", "()V");
    const jmethodID size = env->GetMethodID(listClass, "size", "()I");
    const jmethodID get = env->GetMethodID(listClass, "get", "(I)Ljava/lang/Object;");

    // The clock gets its value before it is installed, and is installed before nativeInit, so
    // initialisation already runs at the time of frame 0.
    s_clockMicros = frameStart(0);
    lang::System::setClock(frameClock);
    jstring dataPath = env->NewStringUTF(std::filesystem::absolute(dataDir).string().c_str());
    const jint initialised =
        env->CallIntMethod(renderer.object(), init, m_options.width, m_options.height, dataPath);
    env->DeleteLocalRef(dataPath);
    throwIfPending(env, "initialising the library");
    // Zero means failure. The library's message is fetched before nativeDeinit, which is called
    // even after a failed initialisation, and only then does the exception leave.
    if (initialised == 0)
    {
        const std::string failure = libraryFailure(env, renderer.object(), getFailure);
        env->CallVoidMethod(renderer.object(), deinit);
        throwIfPending(env, "shutting the library down");
        throw std::runtime_error("the library did not initialise" + (failure.empty() ? "" : ": " + failure));
    }
    env->CallIntMethod(renderer.object(), resize, m_options.width, m_options.height);
    throwIfPending(env, "resizing");

    Ending ending;
    for (int frame = 0; frame < m_options.frames && !ending.byLibrary; ++frame)
    {
        // This loop does not return to Java between frames, so local references would pile up over
        // the run. The frame gathers them, and PopLocalFrame releases them together, including the
        // picture list.
        env->PushLocalFrame(16);
        // Cleared before beforeFrame, which may call Picture for this same frame.
        m_pictures.clear();
        beforeFrame(frame);
        jobject pictures = env->NewObject(listClass, newList);
        // True marks the script's last frame, which still runs and has its pictures taken; the
        // loop ends only after that.
        const bool last =
            env->CallBooleanMethod(script, play, frame, renderer.object(), pictures) != JNI_FALSE;
        throwIfPending(env, "playing the script");
        if (m_options.toolCommand)
        {
            auto commands = static_cast<jobjectArray>(env->CallObjectMethod(script, toolCommands, frame));
            throwIfPending(env, "the script's tool commands");
            for (jsize i = 0; i < env->GetArrayLength(commands); ++i)
            {
                jobject command = env->GetObjectArrayElement(commands, i);
                m_options.toolCommand(stringOf(env, command));
                // Released one at a time, because a frame may carry more commands than the 16
                // references reserved above.
                env->DeleteLocalRef(command);
            }
        }
        // Input was handed over at the time of this frame's start, and the update runs at that of
        // the next: for frame 0 the clock moves on by 16666 microseconds.
        s_clockMicros = frameStart(frame + 1);
        const bool goOn = env->CallIntMethod(renderer.object(), update) != 0;
        throwIfPending(env, "running a frame");
        // The pictures from the options come first, then those from Picture, then the script's, so
        // when the same path occurs twice the later write is the one that stays.
        std::vector<std::string> paths =
            m_options.screenshots.count(frame) ? m_options.screenshots.at(frame) : std::vector<std::string>();
        paths.insert(paths.end(), m_pictures.begin(), m_pictures.end());
        const jint count = env->CallIntMethod(pictures, size);
        throwIfPending(env, "the script's pictures");
        for (jint i = 0; i < count; ++i)
        {
            jobject picture = env->CallObjectMethod(pictures, get, i);
            throwIfPending(env, "the script's pictures");
            paths.push_back(stringOf(env, picture));
        }
        for (const std::string& path : paths)
        {
            savePicture(surface, path);
        }
        // Swapped only after the pictures, which read what the update has just drawn.
        surface.swap();
        env->PopLocalFrame(nullptr);
        // An update that returned 0 has still had its pictures taken and its swap done. failure
        // stays empty if the library gives no message, which tells a quit from a failed frame.
        if (!goOn)
        {
            ending.byLibrary = true;
            ending.failure = libraryFailure(env, renderer.object(), getFailure);
        }
        if (last || m_stopping)
        {
            break;
        }
    }
    // Reached when the frames are used up, and after the script's last frame, Stop or the
    // library's own end.
    env->CallVoidMethod(renderer.object(), deinit);
    throwIfPending(env, "shutting the library down");
    env->DeleteLocalRef(listClass);
    env->DeleteLocalRef(rendererClass);
    env->DeleteLocalRef(scriptClass);
    env->DeleteLocalRef(script);
    return ending;
}

// The guard shared by Touch, Key and Picture: m_running is null outside Run, and using them then
// is a mistake of the caller, hence a logic_error.
const HostRenderer& InProcessHost::running() const
{
    if (!m_running)
    {
        throw std::logic_error("the in-process host takes input only while it runs");
    }
    return *m_running;
}

// Calls the export directly through the host renderer, at once and on the caller's thread of
// control, so the library has the input before the update that follows beforeFrame.
void InProcessHost::Touch(int action, float x, float y) const
{
    running().call(Java_com_kelto_lu4m_MyRenderer_nativeInput, action, x, y, 0);
}

void InProcessHost::Key(int code, bool down) const
{
    running().call(Java_com_kelto_lu4m_MyRenderer_nativeKeyInput, code, down ? 1 : 0, 0);
}

void InProcessHost::Picture(const std::string& path)
{
    // Called only for its check that a run is under way; the path then waits in m_pictures until
    // the frame has been updated.
    running();
    m_pictures.push_back(path);
}

} // namespace tools
