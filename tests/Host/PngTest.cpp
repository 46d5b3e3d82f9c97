/*
 * Writes bitmaps as PNG files and reads them back, from the path and from bytes in memory,
 * expecting the same pixels both ways. The failure cases expect a null bitmap or false and, where
 * a string is passed for it, a message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "Host/Host.h"

namespace {

// The process number keeps test programs that run at the same time from using each other's files.
std::filesystem::path tempPng(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string("qdm_host_") + std::to_string(::getpid()) + "_" + name + ".png");
}

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Png, RoundTripThroughFileAndBytes) {
    // Opaque, fully transparent and half-transparent pixels whose colour
    // survives premultiplication exactly.
    host::Bitmap bitmap(3, 2);
    // Half-transparent red survives because 255 * 128 / 255 is exactly 128 and divides back to
    // 255. A colour such as 0x80123456 could come back slightly changed.
    const uint32_t colours[] = {0xFF123456, 0xFFFFFFFF, 0xFF000000, 0x00000000, 0x80FF0000, 0x40000000};
    for (int i = 0; i < 6; ++i)
        bitmap.setPixel32(i % 3, i / 3, colours[i]);
    auto path = tempPng("roundtrip");
    std::string error;
    ASSERT_TRUE(host::writePng(bitmap, path.string(), &error)) << error;

    auto fromFile = host::readPng(path.string(), &error);
    ASSERT_TRUE(fromFile) << error;
    EXPECT_EQ(fromFile->width(), 3);
    EXPECT_EQ(fromFile->height(), 2);
    EXPECT_EQ(fromFile->pixels(), bitmap.pixels());

    auto bytes = readFile(path);
    auto fromBytes = host::readPngBytes(bytes, &error);
    ASSERT_TRUE(fromBytes) << error;
    EXPECT_EQ(fromBytes->pixels(), bitmap.pixels());
    std::filesystem::remove(path);
}

TEST(Png, FailuresReportAMessage) {
    std::string error;
    EXPECT_EQ(host::readPng("/nonexistent/dir/none.png", &error), nullptr);
    EXPECT_FALSE(error.empty());

    // Seven bytes, one short of the PNG signature, so even the first check has too little to read.
    const uint8_t garbage[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    error.clear();
    EXPECT_EQ(host::readPngBytes(garbage, &error), nullptr);
    EXPECT_FALSE(error.empty());
    // The error pointer may be null, also when reading fails.
    EXPECT_EQ(host::readPngBytes({}, nullptr), nullptr);

    // A valid file cut short fails too instead of reading past the end.
    auto path = tempPng("truncated");
    ASSERT_TRUE(host::writePng(host::Bitmap(8, 8, 0xFF00FF00), path.string()));
    auto bytes = readFile(path);
    std::filesystem::remove(path);
    // Half the file keeps a valid signature, so the failure has to come from the data running out.
    bytes.resize(bytes.size() / 2);
    EXPECT_EQ(host::readPngBytes(bytes), nullptr);

    error.clear();
    EXPECT_FALSE(host::writePng(host::Bitmap(1, 1), "/nonexistent/dir/out.png", &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
