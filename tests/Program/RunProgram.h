// Runs a built program of this project in a child process, for the tests of
// the command-line tools.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace programtest {

struct Result {
    bool signaled = false;
    int signal = 0;
    int exitCode = -1;
    bool timedOut = false;
    double seconds = 0;
    // The child's peak resident memory.
    long maxResidentKb = 0;
    std::string out, err;

    int errLines() const;
};

// A fresh folder named after the running test, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs program with args; its stdout and stderr go through files in dir.
// env entries NAME=VALUE are set in the child. A child still running after
// a minute is killed (timedOut).
Result runProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::filesystem::path& dir, const std::vector<std::string>& env = {});

std::vector<uint8_t> readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

} // namespace programtest
