#pragma once
// A host for the transition component that queues posted work for the test
// thread to run, and a clock that only moves when told to.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "transition/pacing_clock.h"
#include "transition/transition_host.h"

namespace ssaver::testing {

class QueueHost : public TransitionHost {
public:
    // Refuses the hand-over as a full message queue does: after `passBeforeRefusing`
    // more posts, the next `refusePosts` are refused.
    bool postToGuiThread(std::function<void()> work) override {
        {
            std::lock_guard lock(mutex_);
            if (passBeforeRefusing > 0) {
                --passBeforeRefusing;
            } else if (refusePosts > 0) {
                --refusePosts;
                ++refused_;
                return false;
            }
            queue_.push_back(std::move(work));
            ++posted_;
        }
        wake_.notify_all();
        return true;
    }
    void invalidate(const Rect& changed) override {
        invalidated.push_back(changed);
        if (onInvalidate) onInvalidate(changed);
    }
    void workerStarted() override { workerThreads.push_back(std::this_thread::get_id()); }
    void workerFinished() override { ++workersFinished; }

    // Runs posted work on this thread until `done()` holds or `timeout` passes;
    // `around(job)` may wrap each job. Returns done().
    bool pumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(10000),
                   const std::function<void(const std::function<void()>&)>& around = {}) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                if (!wake_.wait_until(lock, deadline, [&] { return !queue_.empty(); })) return done();
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            if (around)
                around(job);
            else
                job();
        }
        return true;
    }

    int posted() {
        std::lock_guard lock(mutex_);
        return posted_;
    }
    int refused() {
        std::lock_guard lock(mutex_);
        return refused_;
    }
    void refusePostsAfter(int passing, int refusing) {
        std::lock_guard lock(mutex_);
        passBeforeRefusing = passing;
        refusePosts = refusing;
    }

    std::vector<Rect> invalidated;
    std::function<void(const Rect&)> onInvalidate;  // runs inside the drawing of a step
    std::vector<std::thread::id> workerThreads;
    std::atomic<int> workersFinished{0};

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    int posted_ = 0;
    int refused_ = 0;
    int passBeforeRefusing = 0;
    int refusePosts = 0;
};

class FakeClock : public PacingClock {
public:
    std::int64_t nowMicros() override { return now_.load(); }
    bool sleepUntil(std::int64_t deadline, StepSignal& signal) override {
        std::int64_t now = now_.load();
        while (now < deadline && !now_.compare_exchange_weak(now, deadline)) {
        }
        return !signal.cancelled();
    }
    void advance(std::int64_t micros) { now_ += micros; }

private:
    std::atomic<std::int64_t> now_{1000000};
};

}  // namespace ssaver::testing
