#include "web/SerialWorker.h"

namespace kelvaro
{

SerialWorker::SerialWorker() : thread_([this] { Run(); }) {}

SerialWorker::~SerialWorker()
{
    Stop();
}

void SerialWorker::Post(std::function<void()> job)
{
    {
        const std::lock_guard held(lock_);
        if (!stopping_) {
            jobs_.push_back(std::move(job));
            job = nullptr;
        }
    }
    if (job)
        job();
    else
        woken_.notify_one();
}

void SerialWorker::Stop()
{
    {
        const std::lock_guard held(lock_);
        stopping_ = true;
    }
    woken_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void SerialWorker::Run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock held(lock_);
            woken_.wait(held, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty())
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

} // namespace kelvaro
