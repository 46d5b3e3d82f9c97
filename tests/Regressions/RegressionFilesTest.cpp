// Every data file kept in this folder once made the player crash, the
// sanitizers report, or the load take far more memory than the file's size
// could need (oom-), or was refused though valid. Each must load, or be
// refused with one line, and play a few ticks cleanly; a file with an input
// script beside it (same name, .input) plays that script for 12 ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Program/RunProgram.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> keptFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(QDM_REGRESSIONS_DIR))
        if (entry.path().extension() == ".qdm") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(RegressionFiles, PlayCleanlyOrFailWithOneLine) {
    const auto files = keptFiles();
    ASSERT_FALSE(files.empty());
    programtest::TempDir dir;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::vector<std::string> args{"--headless", "--ticks", "3", "--data", file.string()};
        const fs::path script = fs::path(file).replace_extension(".input");
        if (fs::exists(script)) {
            args[2] = "12";
            args.insert(args.end(), {"--input", script.string()});
        }
        auto r = programtest::runProgram(QDM_PLAYER, args, dir.path());
        EXPECT_FALSE(r.signaled) << r.signal << "\n" << r.err;
        EXPECT_FALSE(r.timedOut);
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.exitCode;
        EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
        // The files kept for what they once cost load within 256 MB, under
        // the sanitizers too.
        if (file.filename().string().starts_with("oom-")) {
            EXPECT_LT(r.maxResidentKb, 256 * 1024);
        }
        if (r.exitCode == 1) {
            EXPECT_EQ(r.errLines(), 1) << r.err;
        }
    }
}

} // namespace
