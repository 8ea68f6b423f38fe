#pragma once
// A second thread that takes half of a piece of work while the calling thread does
// the other half; it waits, idle, between pieces, and is stopped by its destructor.
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace ssaver {

class HelperThread {
public:
    using Task = void (*)(void* context, int half);

    HelperThread() = default;
    ~HelperThread();
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    // Starts the thread if it is not running (raises std::system_error when the
    // system cannot make one).
    void start();
    bool running() const { return thread_.joinable(); }

    // Runs task(context, 1) on the helper and task(context, 0) on the caller, and
    // returns when both are done. Without a running helper the caller does both.
    // A half may raise: runHalves raises it once both halves are done (the
    // caller's, where both do), since the helper's half works on what the
    // caller's stack holds.
    // Done with its own half, the caller spins for a short while before it sleeps:
    // as a rule the helper's half ends soon after, and a thread put to sleep can
    // take tens of microseconds to wake (about 60 on a virtual machine here).
    void runHalves(Task task, void* context);

private:
    void loop();
    void waitForHelper(bool spinFirst);

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    Task task_ = nullptr;
    void* context_ = nullptr;
    std::atomic<bool> pending_{false};  // written under mutex_; read without it while spinning
    std::exception_ptr helperFailure_;  // what the helper's half raised, set before pending_ clears
    bool stop_ = false;
};

}  // namespace ssaver
