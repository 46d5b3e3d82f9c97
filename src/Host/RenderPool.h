// A fixed set of worker threads that runs the bands of a render. The caller
// takes part, so a pool of one runs everything on the calling thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace host {

class RenderPool {
public:
    // Threads counted with the caller; at least one.
    explicit RenderPool(int threads);
    ~RenderPool();
    RenderPool(const RenderPool&) = delete;
    RenderPool& operator=(const RenderPool&) = delete;

    // The process's pool, sized by QDM_RENDER_THREADS (a number from 1) or
    // else by the machine's cores.
    static RenderPool& shared();
    // The size shared() has or will have.
    static int defaultThreads();

    int threads() const { return static_cast<int>(workers_.size()) + 1; }
    // Calls task(0) .. task(count - 1), each once, spread over the threads,
    // and returns when all have returned. One run at a time.
    void run(int count, const std::function<void(int)>& task);

private:
    void work();
    // Takes tasks of the run of that generation until none is left.
    void drain(const std::function<void(int)>* task, int count, uint64_t generation);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::mutex runMutex_;
    const std::function<void(int)>* task_ = nullptr;
    int count_ = 0;
    int next_ = 0;
    int running_ = 0;
    uint64_t generation_ = 0;
    bool stop_ = false;
};

} // namespace host
