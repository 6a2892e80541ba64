#include "io/AppData.h"

#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "io/IOException.h"
#include "io/resolveAppDataPath.h"
#include "lang/Array.h"
#include "lang/Func1.h"
#include "lang/Functor.h"
#include "lang/Mutex.h"
#include "lang/Ptr.h"
#include "lang/ScopedLock.h"
#include "lang/Thread.h"
#include "lang/Throwable.h"

#include <cstdio>
#include <sys/stat.h>

namespace io
{

// One background removal. Its thread and any writer that needs the removal done first both work
// under the delete lock, so the file goes exactly once, and before every later write of the name.
class AppData::DeleteTask : public lang::Object
{
public:
    explicit DeleteTask(const lang::String& path) : m_path(path), m_removed(false), m_finished(false) {}
    DeleteTask(const DeleteTask&) = delete;
    DeleteTask& operator=(const DeleteTask&) = delete;
    // Waits for the thread.
    ~DeleteTask() override { m_thread = nullptr; }

    void start()
    {
        m_thread = new lang::Thread(lang::Functor(new lang::Func1(this, &DeleteTask::DoDelete)), true);
    }
    // The thread's body; true when it removed the file.
    bool DoDelete();
    // Under the delete lock: removes the file unless that happened already; true when this call did.
    bool removeOnce();
    // Under the delete lock: the thread has nothing left to do.
    bool isFinished() const { return m_finished; }

private:
    const lang::String m_path;
    bool m_removed;
    bool m_finished;
    lang::Ptr<lang::Thread> m_thread;
};

namespace
{

const char ROOT_PROBE_NAME[] = "rootpath.test";
const mode_t DIRECTORY_MODE = 0774;

// The delete tasks not yet purged, in the order they were asked for, and the lock that guards them.
struct DeleteQueue
{
    lang::Mutex lock;
    lang::Array<lang::Ptr<AppData::DeleteTask>> tasks;
};

DeleteQueue& deleteQueue()
{
    static DeleteQueue queue;
    return queue;
}

// Under the delete lock: every delete asked for so far has taken effect afterwards.
void completeEarlierDeletes(DeleteQueue& queue)
{
    for (const lang::Ptr<AppData::DeleteTask>& task : queue.tasks)
    {
        task->removeOnce();
    }
}

// The root whose probe succeeded last, so that a new root is probed afresh.
struct RootProbe
{
    lang::String root;
    bool probed = false;
};

RootProbe& rootProbe()
{
    static RootProbe probe;
    return probe;
}

// Proves the root writable by replacing a file in it; a failure is tried again on the next call.
void probeRoot(const lang::String& root)
{
    try
    {
        AppDataOutputStream test((lang::String(ROOT_PROBE_NAME)));
        if (!test.close())
        {
            return;
        }
        RootProbe& probe = rootProbe();
        probe.root = root;
        probe.probed = true;
        AppData::Delete(lang::String(ROOT_PROBE_NAME));
    }
    catch (const lang::Throwable&)
    {
        // The data directory is not usable yet; paths are still formed the same way.
    }
}

} // namespace

bool AppData::DeleteTask::DoDelete()
{
    DeleteQueue& queue = deleteQueue();
    const lang::ScopedLock lock(queue.lock);
    const bool removed = removeOnce();
    m_finished = true;
    return removed;
}

bool AppData::DeleteTask::removeOnce()
{
    if (m_removed)
    {
        return false;
    }
    m_removed = true;
    return std::remove(m_path.c_str()) == 0;
}

lang::String AppData::getFullPath(const lang::String& name)
{
    const lang::String root = AppDataOutputStream::rootPath();
    lang::String full;
    try
    {
        full = resolveAppDataPath(root, name);
    }
    catch (const IOException&)
    {
        return lang::String();
    }
    // Threads that save and delete may ask for their first path together.
    DeleteQueue& queue = deleteQueue();
    const lang::ScopedLock lock(queue.lock);
    const RootProbe& probe = rootProbe();
    if (!probe.probed || probe.root != root)
    {
        probeRoot(root);
    }
    return full;
}

bool AppData::Exists(const lang::String& name)
{
    const lang::String full = getFullPath(name);
    struct stat status;
    return full.length() > 0 && ::stat(full.c_str(), &status) == 0;
}

bool AppData::CreateDirectory(const lang::String& path)
{
    const lang::String full = getFullPath(path);
    if (full.length() == 0)
    {
        return false;
    }
    {
        DeleteQueue& queue = deleteQueue();
        const lang::ScopedLock lock(queue.lock);
        completeEarlierDeletes(queue);
    }
    // Directories that exist already, and the "/" of an absolute root, simply fail to be made.
    lang::String directory;
    for (const lang::String& segment : full.split(lang::String("/")))
    {
        directory.append(segment);
        directory.append("/", 1);
        ::mkdir(directory.c_str(), DIRECTORY_MODE);
    }
    struct stat status;
    return ::stat(full.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool AppData::Copy(const lang::String& source, const lang::String& destination)
{
    try
    {
        AppDataInputStream input(source);
        AppDataOutputStream output(destination);
        lang::Array<char> buffer;
        buffer.resize(input.available());
        const int count = input.read(buffer.data(), buffer.size());
        output.write(buffer.data(), count);
        return output.close();
    }
    catch (const lang::Throwable&)
    {
        // The output stream dropped its temporary file on the way out; the destination is unchanged.
        return false;
    }
}

bool AppData::Delete(const lang::String& name)
{
    const lang::String path = getFullPath(name);
    if (path.length() == 0)
    {
        return false;
    }
    // A task's reference count is a plain integer that the purge changes too, so every change of it
    // happens under the lock. A task is listed before its thread starts and dropped again, with no
    // thread to wait for, when the start fails.
    DeleteQueue& queue = deleteQueue();
    const lang::ScopedLock lock(queue.lock);
    for (int i = queue.tasks.size() - 1; i >= 0; --i)
    {
        if (queue.tasks[i]->isFinished())
        {
            queue.tasks.remove(i);
        }
    }
    queue.tasks.add(lang::Ptr<DeleteTask>(new DeleteTask(path)));
    const int last = queue.tasks.size() - 1;
    try
    {
        queue.tasks[last]->start();
    }
    catch (...)
    {
        queue.tasks.remove(last);
        throw;
    }
    return true;
}

bool AppData::replace(const lang::String& temporaryPath, const lang::String& path)
{
    DeleteQueue& queue = deleteQueue();
    const lang::ScopedLock lock(queue.lock);
    completeEarlierDeletes(queue);
    return std::rename(temporaryPath.c_str(), path.c_str()) == 0;
}

} // namespace io
