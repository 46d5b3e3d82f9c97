/*
 * Starts a program with fork and execv, polls until it ends or a minute has passed, and turns its
 * wait status, time, memory and output into a Result. Output goes through files and not pipes, so
 * the child can write any amount without the parent having to drain it, and the parent reads them
 * once the child is gone. TempDir supplies the folder for these files and for the test's own data.
 */
#include "Program/RunProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace programtest {

namespace fs = std::filesystem;

// Counts line breaks, so a last line without one is not counted: "a\nb" gives 1.
int Result::errLines() const {
    int n = 0;
    for (char c : err)
        n += c == '\n';
    return n;
}

// The process id keeps test processes running side by side apart, and the first removal clears
// what an earlier process with the same id left. The name depends only on process and test, so a
// second TempDir in one test would empty the first.
TempDir::TempDir() {
    auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "-" + info->name() : "none";
    path_ = fs::temp_directory_path() / ("qdm-test-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form does not throw on a failed removal; an exception leaving a destructor
    // would end the test process.
    fs::remove_all(path_, ec);
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Result runProgram(const std::string& program, const std::vector<std::string>& args, const fs::path& dir,
                  const std::vector<std::string>& env) {
    fs::path outPath = dir / "stdout.txt", errPath = dir / "stderr.txt";
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Keep the GL stack out: its drivers leak, which the sanitizer
        // build reports.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        // Applied after the defaults above, so a caller's entry can replace them. putenv keeps the
        // pointer, which stays valid until execv.
        for (auto& e : env)
            putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    Result r;
    int status = 0;
    for (;;) {
        struct rusage usage {};
        // WNOHANG returns at once, which leaves room for the time check below; wait4 also delivers
        // the memory use of this one child.
        pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) {
            r.maxResidentKb = usage.ru_maxrss;
            break;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) {
            kill(pid, SIGKILL);
            // Collects the killed child so that it does not stay a zombie. Its status now tells of
            // SIGKILL, which is why signaled leaves out timed-out runs.
            waitpid(pid, &status, 0);
            r.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.signaled = !r.timedOut && WIFSIGNALED(status);
    if (r.signaled) r.signal = WTERMSIG(status);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    auto out = readBytes(outPath), err = readBytes(errPath);
    r.out.assign(out.begin(), out.end());
    r.err.assign(err.begin(), err.end());
    return r;
}

} // namespace programtest
