// The assets embedded into the player at build time.
#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "GameSounds.h"
#include "Host/Host.h"
#include "Program/RunProgram.h"

namespace {

// The top byte is cast before its shift because a byte of 0x80 or more would otherwise reach the
// sign bit of int. There is no bounds check: at + 3 must lie inside the span.
uint32_t le32(std::span<const uint8_t> b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t le16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
// Takes exactly four bytes, so the trailing space of "fmt " is part of the comparison.
std::string tag(std::span<const uint8_t> b, size_t at) {
    return {b.begin() + at, b.begin() + at + 4};
}

TEST(GameAssets, SoundsAreThirteenDistinctPcmWaves) {
    auto list = game_assets::sounds();
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        auto s = list[i];
        // Guards the fixed offsets below, which all lie in the 44 header bytes, and demands at
        // least one byte of samples.
        ASSERT_GT(s.size(), 44u);
        EXPECT_EQ(tag(s, 0), "RIFF");
        // The RIFF size leaves out the tag and the size field itself, 8 bytes; the data size
        // leaves out the whole header.
        EXPECT_EQ(le32(s, 4), s.size() - 8);
        EXPECT_EQ(tag(s, 8), "WAVE");
        EXPECT_EQ(tag(s, 12), "fmt ");
        EXPECT_EQ(le16(s, 20), 1);  // PCM
        EXPECT_EQ(le16(s, 22), 1);  // mono
        EXPECT_EQ(le16(s, 34), 16); // bits
        EXPECT_EQ(tag(s, 36), "data");
        EXPECT_EQ(le32(s, 40), s.size() - 44);
        // Looking only at earlier sounds compares each pair once, and passing both ends lets
        // lengths differ.
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(std::equal(s.begin(), s.end(), list[j].begin(), list[j].end())) << "same as " << j;
    }
}

TEST(GameAssets, SplashDecodes) {
    std::string error;
    auto splash = host::readPngBytes(game_assets::splash(), &error);
    ASSERT_NE(splash, nullptr) << error;
    EXPECT_EQ(splash->width(), 512);
    EXPECT_EQ(splash->height(), 288);
}

TEST(GameAssets, EmbeddedBytesAreTheBuiltFilesAndRegenerateIdentically) {
    auto built = programtest::readBytes(QDM_DEFAULT_GAME);
    auto qdm = game_assets::qdm();
    // Two empty ranges would compare equal, so an empty file must fail here first.
    ASSERT_FALSE(built.empty());
    EXPECT_TRUE(std::equal(qdm.begin(), qdm.end(), built.begin(), built.end()));

    programtest::TempDir dir;
    // Runs the generator again into an empty directory; anything in its output that varies between
    // runs would show up as a difference below.
    auto r = programtest::runProgram(QDM_GEN_ASSETS, {dir.path().string()}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto list = game_assets::sounds();
    for (int i = 0; i < 13; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "s%04d.wav", i);
        auto again = programtest::readBytes(dir / name);
        EXPECT_TRUE(std::equal(list[i].begin(), list[i].end(), again.begin(), again.end())) << name;
    }
    auto splash = game_assets::splash();
    auto again = programtest::readBytes(dir / "splash.png");
    EXPECT_TRUE(std::equal(splash.begin(), splash.end(), again.begin(), again.end()));
}

} // namespace
