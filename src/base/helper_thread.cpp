#include "base/helper_thread.h"

#include <chrono>
#include <utility>

namespace ssaver {
namespace {

void pauseBriefly() {
#if defined(__i386__) || defined(__x86_64__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// On a single processor the helper needs the caller's processor to finish, so
// spinning would only keep it waiting.
bool worthSpinning() {
    static const bool several = std::thread::hardware_concurrency() > 1;
    return several;
}

// A few wake-ups' worth: a helper later than that may have lost its processor
// to another program, and spinning on would only keep a processor busy.
// (Alternating builds spinning up to 1 ms and up to 200 us timed the same steps.)
constexpr auto kSpinLimit = std::chrono::microseconds(200);

}  // namespace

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
        helperFailure_ = nullptr;
        pending_ = true;
    }
    wake_.notify_all();
    std::exception_ptr failure;
    try {
        task(context, 0);
    } catch (...) {
        failure = std::current_exception();
    }
    waitForHelper(!failure && worthSpinning());
    if (!failure) failure = std::exchange(helperFailure_, nullptr);
    if (failure) std::rethrow_exception(failure);
}

void HelperThread::waitForHelper(bool spinFirst) {
    if (spinFirst) {
        const auto giveUp = std::chrono::steady_clock::now() + kSpinLimit;
        for (int turn = 1; pending_.load(std::memory_order_acquire); ++turn) {
            pauseBriefly();
            if (turn % 64 == 0 && std::chrono::steady_clock::now() > giveUp) break;
        }
        // Not the mutex here: the helper may still hold it, and waiting for it
        // could put this thread to sleep after all.
        if (!pending_.load(std::memory_order_acquire)) return;
    }
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return !pending_; });
}

void HelperThread::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return pending_ || stop_; });
        if (stop_) return;
        lock.unlock();
        std::exception_ptr failure;
        try {
            task_(context_, 1);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        helperFailure_ = failure;
        pending_ = false;
        wake_.notify_all();
    }
}

}  // namespace ssaver
