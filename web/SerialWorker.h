#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kelvaro
{

// A thread of its own that runs the jobs handed to it one after another, in
// the order they came. Stop (and the destructor) runs what is queued, then
// ends the thread; a job handed over after that runs at once on the caller's
// thread, so that none is left undone.
class SerialWorker
{
public:
    SerialWorker();
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void Post(std::function<void()> job);
    void Stop();

private:
    void Run();

    std::mutex lock_;
    std::condition_variable woken_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace kelvaro
