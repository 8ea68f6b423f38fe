#include "base/helper_thread.h"

namespace ssaver {

HelperThread::~HelperThread() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void HelperThread::start() {
    if (!thread_.joinable()) thread_ = std::thread(&HelperThread::loop, this);
}

void HelperThread::runHalves(Task task, void* context) {
    if (!thread_.joinable()) {
        task(context, 1);
        task(context, 0);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        task_ = task;
        context_ = context;
        pending_ = true;
    }
    wake_.notify_all();
    task(context, 0);
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return !pending_; });
}

void HelperThread::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return pending_ || stop_; });
        if (stop_) return;
        lock.unlock();
        task_(context_, 1);
        lock.lock();
        pending_ = false;
        wake_.notify_all();
    }
}

}  // namespace ssaver
