#include "Host/RenderPool.h"

#include <algorithm>
#include <cstdlib>

namespace host {

namespace {

constexpr int kMaxThreads = 64;

} // namespace

int RenderPool::defaultThreads() {
    if (const char* asked = std::getenv("QDM_RENDER_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(asked, &end, 10);
        if (end != asked && *end == '\0' && n >= 1) return static_cast<int>(std::min<long>(n, kMaxThreads));
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(cores), 1, kMaxThreads);
}

RenderPool& RenderPool::shared() {
    static RenderPool pool(defaultThreads());
    return pool;
}

RenderPool::RenderPool(int threads) {
    const int n = std::clamp(threads, 1, kMaxThreads);
    for (int i = 1; i < n; ++i)
        workers_.emplace_back([this] { work(); });
}

RenderPool::~RenderPool() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

void RenderPool::drain(const std::function<void(int)>* task, int count, uint64_t generation) {
    for (;;) {
        int i;
        {
            std::lock_guard lock(mutex_);
            // A worker that woke for a run already over must not take the
            // tasks of the next one with the old task.
            if (generation_ != generation || next_ >= count) return;
            i = next_++;
        }
        (*task)(i);
    }
}

void RenderPool::work() {
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* task;
        int count;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            task = task_;
            count = count_;
            if (task == nullptr) continue;  // that run is over
            ++running_;
        }
        drain(task, count, seen);
        {
            std::lock_guard lock(mutex_);
            --running_;
        }
        done_.notify_all();
    }
}

void RenderPool::run(int count, const std::function<void(int)>& task) {
    if (count <= 0) return;
    if (workers_.empty() || count == 1) {
        for (int i = 0; i < count; ++i)
            task(i);
        return;
    }
    std::lock_guard one(runMutex_);
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        task_ = &task;
        count_ = count;
        next_ = 0;
        generation = ++generation_;
    }
    wake_.notify_all();
    drain(&task, count, generation);
    // Workers that woke for this run hold running_ until they leave it; one
    // that wakes late finds no task left and touches nothing of the caller's.
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return running_ == 0 && next_ >= count_; });
    task_ = nullptr;
}

} // namespace host
