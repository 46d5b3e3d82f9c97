// The font bank: records read when a frame needs them, the default font,
// fonts kept and dropped across frame loads, run-time fonts, and the
// descriptions and formats made from them.
#include <gtest/gtest.h>

#include "Application/AppFixture.h"
#include "Banks/CFontBank.h"
#include "writer/BankWriter.h"

using apptest::loadApp;
using writer::AppDesc;
using writer::FontDesc;

namespace {

// The defaults describe the same font as the bank's default font, Arial at height 12 and weight
// 400, so a test spells out just the fields that matter to it.
FontDesc font(int handle, std::u16string face = u"Arial", int height = 12, int weight = 400) {
    FontDesc f;
    f.handle = handle;
    f.faceName = std::move(face);
    f.height = height;
    f.weight = weight;
    return f;
}

// Plays one frame load. The counts of the previous frame are cleared first, then each handle is
// reported, then the records are read; without the reset, old reports would keep fonts this frame
// does not use. A handle may be given twice or have no record, and enumerate is expected to answer
// -1 either way.
void frameUses(CRunApp& app, std::initializer_list<int> handles) {
    CFontBank& bank = *app.fontBank;
    bank.resetToLoad();
    for (int h : handles)
        EXPECT_EQ(bank.enumerate(h), -1);
    bank.load(*app.file);
}

TEST(FontBank, RecordsReadWhenAFrameUsesThem) {
    for (bool unicode : {false, true}) {
        SCOPED_TRACE(unicode);
        AppDesc d;
        d.unicode = unicode;
        FontDesc styled = font(5, u"Liberation Serif", -16, 700);
        styled.italic = 1;
        styled.underline = 1;
        styled.strikeOut = 1;
        styled.charSet = 3;
        // The handles 0, 1 and 5 leave a gap, so the range below is 5 + 1 = 6 although there are
        // three records. The first face name is long, to check that it comes back whole in both
        // string formats.
        d.fonts = {font(0, u"A face name of thirty-one chars"), font(1), styled};
        auto app = loadApp(d);
        CFontBank& bank = *app->fontBank;
        EXPECT_EQ(bank.maxHandlesReel, 6);
        // Opening the application only notes where the records are; no font exists until a load
        // has asked for it.
        EXPECT_EQ(bank.nFonts, 0);
        EXPECT_EQ(bank.getFontFromHandle(5), nullptr);

        frameUses(*app.app, {5, 0, 5, 3});
        EXPECT_EQ(bank.nFonts, 2); // handle 3 has no record
        CFont* f = bank.getFontFromHandle(5);
        ASSERT_NE(f, nullptr);
        // The record holds -16 and the font holds 16: the sign of the height is dropped on
        // reading.
        EXPECT_EQ(f->lfHeight, 16);
        EXPECT_EQ(f->lfWeight, 700);
        EXPECT_EQ(f->lfItalic, 1);
        EXPECT_EQ(f->lfUnderline, 1);
        EXPECT_EQ(f->lfStrikeOut, 1);
        EXPECT_EQ(f->lfCharSet, 3);
        EXPECT_EQ(f->lfFaceName, u"Liberation Serif");
        // Handle 5 was reported twice before the load, and the font carries that number as its use
        // count.
        EXPECT_EQ(f->useCount, 2);
        ASSERT_NE(bank.getFontFromHandle(0), nullptr);
        EXPECT_EQ(bank.getFontFromHandle(0)->lfFaceName, u"A face name of thirty-one chars");
        // Entries follow the order of the handles, not of the reports: 5 was reported first, yet
        // index 0 is handle 0. With two fonts loaded, index 2 is already past the end.
        EXPECT_EQ(bank.getFontFromIndex(0), bank.getFontFromHandle(0));
        for (int h : {1, 2, 3, 4, 6, -2, 1 << 20})
            EXPECT_EQ(bank.getFontFromHandle(h), nullptr) << h;
        EXPECT_EQ(bank.getFontFromIndex(2), nullptr);
        EXPECT_EQ(bank.getFontFromIndex(-1), nullptr);

        // The next frame keeps the same object and drops what it does not use.
        frameUses(*app.app, {5, 1});
        // Comparing pointers shows that the font was not read again, so code holding it across a
        // frame change still points at a live object.
        EXPECT_EQ(bank.getFontFromHandle(5), f);
        EXPECT_EQ(bank.getFontFromHandle(0), nullptr);
        ASSERT_NE(bank.getFontFromHandle(1), nullptr);
    }
}

TEST(FontBank, TheDefaultFontIsMadeAtItsFirstReportAndKept) {
    AppDesc d;
    d.fonts = {font(0)};
    auto app = loadApp(d);
    CFontBank& bank = *app->fontBank;
    frameUses(*app.app, {0});
    // A frame that does not report -1 leaves the default font unmade, so the lookup gives null and
    // not a substitute.
    EXPECT_EQ(bank.getFontFromHandle(-1), nullptr);
    frameUses(*app.app, {-1});
    CFont* def = bank.getFontFromHandle(-1);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->lfFaceName, u"Arial");
    EXPECT_EQ(def->lfHeight, 12);
    EXPECT_EQ(def->lfWeight, 400);
    // Unlike a font with a record, the default font survives a load that does not report it, and
    // stays the same object.
    frameUses(*app.app, {0});
    EXPECT_EQ(bank.getFontFromHandle(-1), def);

    CFontInfo info;
    info.init();
    // A freshly initialised description has height 13 while the default font has 12, so the two
    // must not be taken for each other.
    EXPECT_EQ(info.lfHeight, 13);
    EXPECT_EQ(info.lfFaceName, u"Arial");
    // A handle that does not resolve describes the default font.
    CFontInfo fallback = bank.getFontInfoFromHandle(77);
    EXPECT_EQ(fallback.lfHeight, 12);
    EXPECT_EQ(fallback.lfFaceName, u"Arial");
}

TEST(FontBank, RunTimeFontsReuseEqualOnesAndLastUntilTheNextLoad) {
    AppDesc d;
    d.fonts = {font(0, u"Arial", 12), font(3, u"Arial", 20)};
    auto app = loadApp(d);
    CFontBank& bank = *app->fontBank;
    frameUses(*app.app, {0, 3});

    CFontInfo same = bank.getFontInfoFromHandle(3);
    // Only the case of the face name changes, and addFont still finds the loaded font 3: names are
    // compared without regard to case.
    same.lfFaceName = u"ARIAL";
    EXPECT_EQ(bank.addFont(same), 3);

    CFontInfo bigger = same;
    bigger.lfHeight = 30;
    // Run-time handles begin at the size of the data file's range, here 3 + 1 = 4. The map grows
    // by 10 places at a time, hence the total of 14 that follows.
    EXPECT_EQ(bank.addFont(bigger), 4);
    EXPECT_EQ(bank.maxHandlesTotal, 14);
    EXPECT_EQ(bank.addFont(bigger), 4);
    CFontInfo bold = bigger;
    bold.lfWeight = 700;
    EXPECT_EQ(bank.addFont(bold), 5);
    ASSERT_NE(bank.getFontFromHandle(5), nullptr);
    EXPECT_EQ(bank.getFontFromHandle(5)->lfWeight, 700);
    // The new font keeps the spelling it was given, even though the comparison ignores case.
    EXPECT_EQ(bank.getFontFromHandle(5)->lfFaceName, u"ARIAL");

    // Enough new descriptions to grow the handle map and the entries again.
    for (int i = 0; i < 12; ++i) {
        // Each height is new, so nothing is reused and the handles run from 6 to 17. The map ends
        // at 13, so the step with i = 8 asks for handle 14 and makes it grow again.
        CFontInfo f = bigger;
        f.lfHeight = 100 + i;
        EXPECT_EQ(bank.addFont(f), 6 + i);
    }
    EXPECT_EQ(bank.getFontFromHandle(17)->lfHeight, 111);

    // A load drops the run-time fonts and shrinks the range back to 4. The bold description, which
    // had handle 5 before, now gets 4, so a run-time handle must not be kept across frames.
    frameUses(*app.app, {0});
    EXPECT_EQ(bank.getFontFromHandle(4), nullptr);
    EXPECT_EQ(bank.maxHandlesTotal, 4);
    EXPECT_EQ(bank.addFont(bold), 4);
}

TEST(FontBank, DescriptionsFormatsAndEmbeddedNames) {
    struct Case {
        int weight, italic, underline;
        bool bold;
        const char16_t* embedded;
    } cases[] = {
        {600, 0, 0, false, u"EmbArial"},
        {601, 0, 1, true, u"EmbArialBold"},
        {700, 1, 0, true, u"EmbArialItalicBold"},
        {400, 1, 0, false, u"EmbArialItalic"},
    };
    // Weight 600 is not bold and 601 is. The embedded name is Emb, the face, then Italic and Bold
    // in that order; underline and strike-out leave no trace in it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        CFontInfo info;
        info.init();
        info.lfHeight = 17;
        info.lfWeight = c.weight;
        info.lfItalic = c.italic;
        info.lfUnderline = c.underline;
        info.lfStrikeOut = 1;
        const host::TextFormat f = info.getTextFormat();
        EXPECT_EQ(f.face, "Arial");
        EXPECT_EQ(f.size, 17);
        EXPECT_EQ(f.bold, c.bold);
        EXPECT_EQ(f.italic, c.italic != 0);
        EXPECT_EQ(f.underline, c.underline != 0);
        EXPECT_EQ(f.rgb, 0u);
        EXPECT_EQ(f.align, host::TextAlign::Left);
        EXPECT_EQ(info.getEmbeddedName(), c.embedded);

        CFontInfo copy;
        copy.copy(info);
        EXPECT_EQ(copy.lfWeight, c.weight);
        EXPECT_EQ(copy.lfFaceName, u"Arial");
    }
}

TEST(FontBank, HandlesFarApartTakeNoRoomBetweenThem) {
    // The range is the greatest handle + 1, but only present handles are
    // kept, so a handle near the top of the int range costs one entry.
    AppDesc d;
    // INT32_MAX - 1 is the greatest handle whose range size still fits an int.
    d.fonts = {font(70000, u"Far", 20), font(2, u"Near", 10), font(INT32_MAX - 1, u"Top", 30)};
    auto app = loadApp(d);
    CFontBank& bank = *app->fontBank;
    EXPECT_EQ(bank.maxHandlesReel, INT32_MAX);
    EXPECT_EQ(bank.offsetsToFonts.size(), 3u);
    frameUses(*app.app, {70000, INT32_MAX - 1, 5});
    EXPECT_EQ(bank.nFonts, 2);
    ASSERT_NE(bank.getFontFromHandle(70000), nullptr);
    EXPECT_EQ(bank.getFontFromHandle(70000)->lfFaceName, u"Far");
    ASSERT_NE(bank.getFontFromHandle(INT32_MAX - 1), nullptr);
    EXPECT_EQ(bank.getFontFromHandle(INT32_MAX - 1)->lfHeight, 30);
    EXPECT_EQ(bank.getFontFromHandle(2), nullptr); // not used by the frame
    // No run-time handle fits past the range: a new description gets the
    // default font's handle.
    CFontInfo other = bank.getFontInfoFromHandle(70000);
    // The changed height keeps addFont from reusing font 70000, so it has to look for a new
    // handle.
    other.lfHeight = 99;
    EXPECT_EQ(bank.addFont(other), -1);
}

TEST(FontBank, DamagedChunksFailToLoadClearly) {
    // Handles that have no place in the range, or whose range size (handle
    // + 1) is not a 32-bit count.
    struct Case {
        const char* name;
        int32_t handle;
    } cases[] = {{"negative", -2}, {"the default font's", -1}, {"far negative", INT32_MIN}, {"the greatest int", INT32_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppDesc d;
        d.fonts = {font(c.handle)};
        // The handle is checked while the application loads, before a frame reports anything.
        EXPECT_THROW(loadApp(d), DataError);
    }
    // A count beyond the chunk.
    auto bytes = apptest::handMade([](writer::ByteWriter& out) {
        const size_t chunk = out.beginChunk(0x6667);
        // The chunk promises 1000 records but ends right after this count.
        out.i32(1000);
        out.endChunk(chunk);
    });
    EXPECT_THROW(apptest::loadBytes(bytes), DataError);
}

} // namespace
