// Work spread over threads whose results come back in the order it was given: the listing of a
// command reads the same whatever the number of jobs.
#pragma once

#include <sched.h>

#include <algorithm>
#include <atomic>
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

// Makes the results of indices 0 to count - 1 on `jobs` worker threads and gives them to the
// calling thread in index order. Unlike OrderedPipeline it is made for many small items: a worker
// claims a run of indices at a time (shorter runs towards the end, so that the threads finish
// together), a result is marked ready without a lock, and the threads wake each other only when
// one of them actually waits. The results live in a ring of slots that bounds memory; a worker
// waits when its next run would overtake the consumer by a whole ring.
template <typename Result>
class OrderedRuns {
public:
    static constexpr std::uint64_t kLongestRun = 64;

    // start runs first on each worker thread, make(index, slot) for each index it claims.
    template <typename Start, typename Make>
    OrderedRuns(int jobs, std::uint64_t count, Start start, Make make)
        : window_(std::uint64_t(jobs) * 4 * kLongestRun), slots_(window_), ready_(window_), count_(count),
          jobs_(std::uint64_t(jobs)) {
        for (int t = 0; t < jobs; ++t)
            threads_.emplace_back([this, start, make] {
                start();
                work(make);
            });
    }
    OrderedRuns(const OrderedRuns&) = delete;
    OrderedRuns& operator=(const OrderedRuns&) = delete;
    ~OrderedRuns() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        room_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    // Calls use(index, result) for every index in order, each as soon as it is made.
    template <typename Use>
    void consume(Use use) {
        for (std::uint64_t i = 0; i < count_; ++i) {
            std::atomic<std::uint64_t>& ready = ready_[i % window_];
            if (ready.load(std::memory_order_acquire) != i + 1) {
                std::unique_lock<std::mutex> lock(mutex_);
                wanted_ = i + 1;
                made_.wait(lock, [&] { return ready.load(std::memory_order_acquire) == i + 1; });
                wanted_ = 0;
            }
            use(i, slots_[i % window_]);
            // A worker that found the ring full is woken once a slot is free again. The store and the
            // load are both sequentially consistent: either the consumer sees the waiter, or the
            // waiter, counted before it tests for room, sees the slot given back.
            handed_.store(i + 1);
            if (roomWaiters_.load() != 0) {
                std::lock_guard<std::mutex> lock(mutex_);
                room_.notify_all();
            }
        }
    }

private:
    template <typename Make>
    void work(const Make& make) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            roomWaiters_.fetch_add(1);
            room_.wait(lock, [&] { return finished_ || claimed_ >= count_ || claimed_ < handed_.load() + window_; });
            roomWaiters_.fetch_sub(1);
            if (finished_ || claimed_ >= count_) return;
            const std::uint64_t begin = claimed_;
            const std::uint64_t run = std::clamp<std::uint64_t>((count_ - begin) / (4 * jobs_), 1, kLongestRun);
            const std::uint64_t end = std::min({count_, begin + run, handed_.load() + window_});
            claimed_ = end;
            lock.unlock();
            for (std::uint64_t i = begin; i < end; ++i) {
                make(i, slots_[i % window_]);
                ready_[i % window_].store(i + 1, std::memory_order_release);
            }
            lock.lock();
            // The consumer, waiting under the lock, is woken by the worker that made what it waits for.
            if (wanted_ != 0 && ready_[(wanted_ - 1) % window_].load(std::memory_order_acquire) == wanted_)
                made_.notify_one();
        }
    }

    const std::uint64_t window_;
    std::vector<Result> slots_;
    std::vector<std::atomic<std::uint64_t>> ready_;  // index + 1 of the result a slot holds, 0 for none
    const std::uint64_t count_, jobs_;
    std::atomic<std::uint64_t> handed_{0};  // results given to the consumer
    std::atomic<int> roomWaiters_{0};       // workers testing for a free slot or waiting for one
    std::mutex mutex_;
    std::condition_variable made_, room_;
    std::uint64_t claimed_ = 0;  // indices given to workers
    std::uint64_t wanted_ = 0;   // index + 1 the consumer waits for, 0 while it does not wait
    bool finished_ = false;
    std::vector<std::thread> threads_;  // started in the constructor's body, once every member is built
};

// Runs work (file -> Result) on each file on up to jobs threads and hands each result to
// use(file, result) in the order of the files, as soon as it and all before it are done. With one
// job the files are done in turn on the calling thread, with no thread to hand over to.
template <typename Result, typename Work, typename Use>
void forEachFile(const std::vector<std::string>& files, int jobs, Work work, Use use) {
    jobs = std::clamp(jobs, 1, int(std::max<std::size_t>(files.size(), 1)));
    if (jobs == 1) {
        for (const std::string& file : files) use(file, work(file));
        return;
    }
    // Each worker opens and closes its files in a descriptor table of its own: threads that share one
    // queue on its lock at every open and close. Where the system refuses, they share it. A worker's
    // table starts as a copy and its copies are closed when it ends, which would drop a POSIX record
    // lock (fcntl) that the process held on one of those files; the commands that come here hold none.
    auto ownDescriptors = [] { ::unshare(CLONE_FILES); };
    OrderedRuns<Result> runs(jobs, files.size(), ownDescriptors,
                             [&](std::uint64_t i, Result& slot) { slot = work(files[i]); });
    runs.consume([&](std::uint64_t i, const Result& result) { use(files[i], result); });
}

}  // namespace ineq::cli
