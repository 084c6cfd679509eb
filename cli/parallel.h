// Work spread over threads whose results come back in the order it was given: the listing of a
// command reads the same whatever the number of jobs.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ineq::cli {

// Makes the results of indices 0 to count - 1 on worker threads and hands them to the thread that
// owns the pipeline in index order. The workers fill a ring of `window` slots and wait when they run
// a whole ring ahead of the consumer, so memory stays bounded however long the run. Destroying the
// pipeline stops the workers and joins them before the slots go, so a slot's destructor may clean
// up after work that was made but never handed over.
template <typename Result>
class OrderedPipeline {
public:
    using Make = std::function<void(std::uint64_t index, Result& slot)>;
    using Stopped = std::function<bool()>;

    // stopped is polled by the workers before each index and by next while it waits; it may be set
    // from a signal handler, which cannot wake anyone.
    OrderedPipeline(int jobs, std::uint64_t window, std::uint64_t count, Make make,
                    Stopped stopped = [] { return false; })
        : slots_(window), ready_(window, 0), window_(window), count_(count), make_(std::move(make)),
          stopped_(std::move(stopped)) {
        for (int t = 0; t < jobs; ++t) threads_.emplace_back([this] { work(); });
    }
    OrderedPipeline(const OrderedPipeline&) = delete;
    OrderedPipeline& operator=(const OrderedPipeline&) = delete;

    ~OrderedPipeline() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    // The result of index handed(), once it is made; nullptr once stopped() holds. While it waits
    // it wakes every 50 ms to notice a stop and to call idle (to keep a progress display going).
    // Only valid while handed() < count.
    template <typename Idle>
    Result* next(Idle idle) {
        for (bool waiting = true; waiting;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait_for(lock, std::chrono::milliseconds(50),
                                  [&] { return ready_[handed_ % window_] || stopped_(); });
                waiting = !ready_[handed_ % window_] && !stopped_();
            }
            if (waiting) idle();
        }
        if (stopped_()) return nullptr;
        return &slots_[handed_ % window_];
    }

    // Gives the slot of the result next returned back to the workers and moves on to the next index.
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ready_[handed_ % window_] = 0;
            ++handed_;
        }
        changed_.notify_all();
    }

    // How many results were handed over and released.
    std::uint64_t handed() const { return handed_; }

private:
    void work() {
        for (;;) {
            std::uint64_t i;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [&] { return finished_ || stopped_() || claimed_ < handed_ + window_; });
                if (finished_ || stopped_() || claimed_ >= count_) return;
                i = claimed_++;
            }
            make_(i, slots_[i % window_]);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ready_[i % window_] = 1;
            }
            changed_.notify_all();
        }
    }

    std::vector<Result> slots_;
    std::vector<char> ready_;  // 1 while a slot holds a made result not yet released
    const std::uint64_t window_, count_;
    Make make_;
    Stopped stopped_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t claimed_ = 0, handed_ = 0;  // indices given to workers, results released
    bool finished_ = false;
    std::vector<std::thread> threads_;  // started in the constructor's body, once every member is built
};

// Runs work (file -> Result) on each file on up to jobs threads and hands each result to
// use(file, result) in the order of the files, as soon as it and all before it are done.
template <typename Result, typename Work, typename Use>
void forEachFile(const std::vector<std::string>& files, int jobs, Work work, Use use) {
    jobs = std::clamp(jobs, 1, int(std::max<std::size_t>(files.size(), 1)));
    OrderedPipeline<Result> pipeline(jobs, std::uint64_t(8 * jobs), files.size(),
                                     [&](std::uint64_t i, Result& slot) { slot = work(files[i]); });
    for (const std::string& file : files) {
        use(file, *pipeline.next([] {}));
        pipeline.release();
    }
}

}  // namespace ineq::cli
