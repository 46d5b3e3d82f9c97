// Damaged data files: every failure ends in DataError (EndOfDataError when
// the data runs out), never in a crash, a hang or a huge allocation.
#include <gtest/gtest.h>

#include "AppFixture.h"

using apptest::loadBytes;
using writer::AppDesc;
using writer::ByteWriter;

namespace {

// A small file that holds every chunk the loader reads.
AppDesc smallGame(bool unicode) {
    // Kept small on purpose: the tests below load the whole file again for each byte it has, and
    // the flip test does so three times per byte. A chunk added here is covered by both tests
    // without further work.
    AppDesc d;
    d.unicode = unicode;
    d.options = writer::OptionsDesc{};
    d.name = u"g";
    d.copyright = u"c";
    d.globalValues = {1, 2};
    d.globalStrings = {u"s"};
    d.objects.push_back({1, 2, 0, 0, 0, u"o", std::vector<uint8_t>{1, 2}});
    d.frames.resize(2);
    d.frames[0].effect = writer::EffectDesc{1, 2};
    d.frames[1].password = u"p";
    d.extensions.push_back({0, u"e.x", u"", {}, false});
    d.embeddedFiles.push_back({u"f", {5}});
    d.images.push_back({});
    d.fonts.push_back({});
    d.sounds.push_back({0, u"s"});
    return d;
}

// Loads and reports how it ended; any exception other than DataError fails.
enum class Outcome { Loaded, DataError };
// Catches DataError by reference, so EndOfDataError counts as the same outcome. Any other
// exception escapes and makes the calling test fail.
Outcome tryLoad(std::vector<uint8_t> bytes) {
    try {
        loadBytes(std::move(bytes));
        return Outcome::Loaded;
    } catch (const DataError&) {
        return Outcome::DataError;
    }
}

TEST(LoadFailure, EveryCutPointRaisesDataError) {
    for (bool unicode : {false, true}) {
        const auto full = writer::writeApplication(smallGame(unicode));
        // The whole file has to load first; otherwise the failures below could come from the file
        // itself and not from the cut.
        ASSERT_EQ(tryLoad(full), Outcome::Loaded);
        // Covers each proper prefix, from no bytes up to all but the last one. Even that longest
        // prefix must fail, because the end marker closes the file and is then incomplete.
        for (size_t cut = 0; cut < full.size(); ++cut) {
            std::vector<uint8_t> bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_THROW(loadBytes(bytes), DataError) << "cut at " << cut << (unicode ? " (16-bit)" : "");
        }
    }
}

TEST(LoadFailure, FlippedBytesLoadOrRaiseDataError) {
    const auto full = writer::writeApplication(smallGame(false));
    int failures = 0;
    for (size_t at = 0; at < full.size(); ++at) {
        // Inverts all bits, the top bit or the lowest bit. A byte 0x02 becomes 0xFD, 0x82 or 0x03,
        // so counts turn huge, negative or just one off.
        for (uint8_t mask : {0xFF, 0x80, 0x01}) {
            auto bytes = full;
            bytes[at] ^= mask;
            // Either outcome is accepted; the check is that nothing else happens, such as another
            // exception or a crash.
            if (tryLoad(bytes) == Outcome::DataError) ++failures;
        }
    }
    // Flips of sizes, counts and ids do fail; flips inside texts do not.
    EXPECT_GT(failures, 0);
}

// The chunk size is taken from the body, so the framing is right and only the content is bad. That
// lets the error come from the chunk's own reader.
AppDesc withChunk(int id, std::vector<uint8_t> body) {
    AppDesc d;
    d.extraChunks.push_back({id, std::move(body)});
    return d;
}

// Takes 64 bits so that negative and large values can both be passed, then keeps the low 32: -5
// becomes FB FF FF FF. Shifting the unsigned copy keeps the byte order the same for negative
// input.
std::vector<uint8_t> le32(int64_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}

// Appends the parts from left to right, so the arguments stand in the order the bytes have in the
// file.
template <typename... Parts> std::vector<uint8_t> cat(Parts... parts) {
    std::vector<uint8_t> out;
    (out.insert(out.end(), parts.begin(), parts.end()), ...);
    return out;
}

// An object-info list whose one definition has only the given sub-chunks.
std::vector<uint8_t> oneDefinition(const std::function<void(ByteWriter&)>& subChunks) {
    // A count of 1, the given sub-chunks, then the marker that ends the definition. With a
    // callback that writes nothing, the definition is just its end marker.
    ByteWriter body;
    body.i32(1);
    subChunks(body);
    body.endMarker();
    return body.take();
}

std::vector<uint8_t> headerWithFrameCount(int32_t frames) {
    AppDesc d;
    // The file contains no frames, so whatever count is given is a claim that the data does not
    // back up.
    d.header->frameCount = frames;
    return writer::writeApplication(d);
}

TEST(LoadFailure, CountsAndSizesAreCheckedBeforeUse) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Part of the error's message: the check that must catch the case.
        const char* reason;
    };
    // Filler that takes the image reader up to the data size field, where the case below puts -8.
    const std::vector<uint8_t> bigImageSize = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Case cases[] = {
        {"global values beyond the data", writer::writeApplication(withChunk(0x2232, {0xFF, 0xFF, 1, 2, 3})), "global value count"},
        {"negative global string count", writer::writeApplication(withChunk(0x2233, le32(-1))), "global string count"},
        {"global strings beyond the data", writer::writeApplication(withChunk(0x2233, le32(0x7FFFFFFF))), "global string count"},
        {"negative frame count", headerWithFrameCount(-1), "frame count"},
        {"absurd frame count", headerWithFrameCount(0x7FFFFFFF), "frame count"},
        {"more frames than bytes for them", headerWithFrameCount(40), "frame count"},
        {"negative embedded-file count", writer::writeApplication(withChunk(0x2238, le32(-5))), "embedded file count"},
        {"embedded files beyond the data", writer::writeApplication(withChunk(0x2238, le32(1000000))), "embedded file count"},
        {"negative embedded-file length",
         writer::writeApplication(withChunk(0x2238, cat(le32(1), std::vector<uint8_t>{1, 0, 'a'}, le32(-1)))), "embedded file length"},
        {"embedded-file length beyond the data",
         writer::writeApplication(withChunk(0x2238, cat(le32(1), std::vector<uint8_t>{1, 0, 'a'}, le32(100000)))), "embedded file length"},
        {"negative definition count", writer::writeApplication(withChunk(0x2229, le32(-1))), "object definition count"},
        {"definitions beyond the data", writer::writeApplication(withChunk(0x2229, le32(0x10000000))), "object definition count"},
        {"definition without header", writer::writeApplication(withChunk(0x2229, oneDefinition([](ByteWriter&) {}))), "without header"},
        {"name before the header", writer::writeApplication(withChunk(0x2229, oneDefinition([](ByteWriter& b) {
             // A name alone is not enough: the object's header has to come before it.
             b.chunk(0x4445, std::vector<uint8_t>{'n', 0});
         }))), "without header"},
        {"image records beyond the data", writer::writeApplication(withChunk(0x6666, {1, 0, 0xFF, 0xFF})), "image record count"},
        {"negative image data size",
         writer::writeApplication(withChunk(0x6666, cat(std::vector<uint8_t>{1, 0, 1, 0}, bigImageSize, le32(-8)))), "image data size"},
        {"font records beyond the data", writer::writeApplication(withChunk(0x6667, le32(3))), "font record count"},
        {"negative font handle",
         writer::writeApplication(withChunk(0x6667, cat(le32(1), le32(-2), std::vector<uint8_t>(72, 0)))), "font handle"},
        {"font handle whose range is not a 32-bit count",
         writer::writeApplication(withChunk(0x6667, cat(le32(1), le32(0x7FFFFFFF), std::vector<uint8_t>(72, 0)))), "font handle"},
        {"sound records beyond the data", writer::writeApplication(withChunk(0x6668, {1, 0, 0xFF, 0x7F})), "sound record count"},
        {"extension records beyond the data", writer::writeApplication(withChunk(0x2234, {0xFF, 0x00, 0x01, 0x00})), "extension record count"},
        {"extension record shorter than its fields", [] {
             AppDesc d;
             // The fixed offset below counts on the extension chunk coming straight after the file
             // head, so the application header must be left out.
             d.header.reset();
             d.extensions.push_back({0, u"name.mfx", u"", {}, false});
             auto b = writer::writeApplication(d);
             const size_t record = 16 + 8 + 4;  // file head, chunk header, count and table size
             // Overwrites the record's own 16-bit size, low byte first, with 4, too short for the
             // fields that follow. The record starts at byte 28: 16 + 8 + 4.
             b[record] = 4;
             b[record + 1] = 0;
             return b;
         }(), "extension record size"},
        {"frame-handle table beyond the data", writer::writeApplication([] {
             AppDesc d;
             // Declares far more than the two bytes given. The size is still positive as a signed
             // number, unlike the one in the next case.
             d.extraChunks.push_back({0x222B, {0, 0}, 0, 0x7FFFFFF0u});
             return d;
         }()), "chunk runs past the data"},
        {"chunk size past the end", writer::writeApplication([] {
             AppDesc d;
             // As a signed number this size is -1, so a signed comparison with the bytes left
             // would let it through.
             d.extraChunks.push_back({0x5555, {1, 2, 3}, 0, 0xFFFFFFFFu});
             return d;
         }()), "chunk runs past the data"},
        {"no end marker", [] {
             auto b = writer::writeApplication(AppDesc{});
             // The end marker is a bare chunk header of 8 bytes at the very end, so this removes
             // exactly that and the loader runs out of data looking for the next chunk.
             b.resize(b.size() - 8);
             return b;
         }(), "end of data"},
        {"frame without its end marker", [] {
             auto b = apptest::handMade([](ByteWriter& out) {
                 // The body is a single sub-chunk header, 0x3334 with size 0, and stops where the
                 // frame's own end marker would have to follow.
                 out.chunk(0x3333, std::vector<uint8_t>{0x34, 0x33, 0, 0, 0, 0, 0, 0});
             });
             return b;
         }(), "end of data"},
    };
    for (const Case& c : cases) {
        try {
            loadBytes(c.bytes);
            // Records the failure without leaving the loop, so one run reports each case that goes
            // wrong.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const DataError& e) {
            // Looks for the expected words in the message, so a case cannot pass because some
            // other check happened to reject the file first.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(LoadFailure, EndOfDataIsRaisedAsEndOfDataError) {
    auto bytes = writer::writeApplication(AppDesc{});
    // Leaves 5 of the end marker's 8 bytes, so the data runs out in the middle of a chunk header.
    bytes.resize(bytes.size() - 3);
    EXPECT_THROW(loadBytes(bytes), EndOfDataError);
    // Three bytes do not even complete the four-letter tag, so the same error must come from
    // reading the file head.
    EXPECT_THROW(loadBytes({'H', 'O', 'L'}), EndOfDataError);
}

} // namespace
