// The image bank's frame cycle: which pictures are decoded, kept and
// dropped at each frame load, the decoding of records, damaged records,
// and pictures added at run time.
#include <gtest/gtest.h>


#include "Application/AppFixture.h"
#include "Banks/CImageBank.h"
#include "Host/Inflate.h"
#include "Sprites/CMask.h"
#include "writer/BankWriter.h"

using apptest::loadApp;
using writer::AppDesc;
using writer::ImageDesc;

namespace {

// Makes a picture of one colour, opaque green unless told otherwise. The sizes are widened before
// they are multiplied, so the product is not computed in int.
ImageDesc image(int handle, int width, int height, uint32_t fill = 0xFF00FF00) {
    ImageDesc img;
    img.handle = handle;
    img.width = width;
    img.height = height;
    img.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    return img;
}

// A bank of handles 0 to 3, all with records but 2.
AppDesc fourHandles() {
    // The handle count is set apart from the list of records, which lets handle 2 be in range and
    // still have nothing to load.
    AppDesc d;
    d.imageHandleCount = 4;
    d.images = {image(0, 1, 1), image(1, 2, 1), image(3, 1, 2)};
    return d;
}

// One frame load: the handles reported, then the load.
void frameUses(CImageBank& bank, std::initializer_list<int> handles) {
    // The reset must come before the reports, since the load keeps or drops pictures by the counts
    // gathered after it. Handles out of range or without a record may be reported too, and
    // enumerate is expected to answer -1 for them as well.
    bank.resetToLoad();
    for (int h : handles)
        EXPECT_EQ(bank.enumerate(h), -1);
    bank.load(*bank.file);
}

// Lists the handles in entry order and writes -1 for an entry without a picture, so a comparison
// checks order and gaps together.
std::vector<int> loadedHandles(const CImageBank& bank) {
    std::vector<int> out;
    for (int i = 0; i < bank.nImages; ++i)
        out.push_back(bank.getImageFromIndex(i) ? bank.getImageFromIndex(i)->handle : -1);
    return out;
}

TEST(ImageBank, DecodesARecordAsAlphaRedGreenBlue) {
    AppDesc d;
    ImageDesc img = image(0, 3, 2);
    // The alphas are full, half, zero and nearly zero, and the colours differ, so a swapped
    // channel, a wrong row order or a colour multiplied by its alpha would show. 0x80FFFFFF, for
    // one, must keep its white.
    img.pixels = {0xFF102030, 0x80FFFFFF, 0x00000000, 0x01020304, 0xFFFF0000, 0x7F00FF00};
    // Negative values check that the hot spot and the action point are read as signed numbers.
    img.xSpot = -2;
    img.ySpot = 5;
    img.xAP = 7;
    img.yAP = -1;
    d.images = {img};
    auto app = loadApp(d);
    CImageBank& bank = *app->imageBank;
    frameUses(bank, {0});
    const CImage* p = bank.getImageFromHandle(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->handle, 0);
    EXPECT_EQ(p->width, 3);
    EXPECT_EQ(p->height, 2);
    EXPECT_EQ(p->xSpot, -2);
    EXPECT_EQ(p->ySpot, 5);
    EXPECT_EQ(p->xAP, 7);
    EXPECT_EQ(p->yAP, -1);
    ASSERT_NE(p->img, nullptr);
    EXPECT_EQ(p->img->width(), 3);
    EXPECT_EQ(p->img->height(), 2);
    EXPECT_EQ(p->img->pixels(), img.pixels);
}

TEST(ImageBank, PixelBytesBeyondThePictureAreIgnored) {
    AppDesc d;
    ImageDesc img = image(0, 1, 1, 0xFFABCDEF);
    // A picture of 1 x 1 needs four bytes, in the order alpha, red, green, blue: FF AB CD EF gives
    // 0xFFABCDEF. The other five bytes are surplus in the same stream.
    const std::vector<uint8_t> bytes = {0xFF, 0xAB, 0xCD, 0xEF, 1, 2, 3, 4, 5};
    img.rawData = host::deflateBytes(bytes);
    ASSERT_FALSE(img.rawData->empty());
    d.images = {img};
    auto app = loadApp(d);
    frameUses(*app->imageBank, {0});
    ASSERT_NE(app->imageBank->getImageFromHandle(0), nullptr);
    EXPECT_EQ(app->imageBank->getImageFromHandle(0)->img->getPixel32(0, 0), 0xFFABCDEFu);
}

TEST(ImageBank, FrameCycleKeepsSharedPicturesAndDropsTheRest) {
    auto app = loadApp(fourHandles());
    CImageBank& bank = *app->imageBank;
    EXPECT_EQ(bank.getImageFromHandle(0), nullptr) << "nothing resolves before the first load";

    // Handle 3 is reported three times, 7 lies past the count of 4 and -1 below it. The last two
    // must leave no entry behind.
    frameUses(bank, {3, 0, 3, 3, 7, -1});
    EXPECT_EQ(loadedHandles(bank), (std::vector<int>{0, 3}));
    CImage* kept = bank.getImageFromHandle(3);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->useCount, 3);
    EXPECT_EQ(bank.getImageFromHandle(0)->useCount, 1);
    // The load hands the counts over to the pictures and leaves the bank's own at zero, one for
    // each of the four handles.
    EXPECT_EQ(bank.useCount, std::vector<int>(4, 0));
    // The mask is fetched before the next load so that its address can be compared afterwards.
    CMask* mask = kept->getMask(CMask::GCMF_OBSTACLE, 0, 1, 1);

    // Handle 2 has no record: its entry stays empty and does not resolve.
    frameUses(bank, {2, 3, 1});
    EXPECT_EQ(loadedHandles(bank), (std::vector<int>{1, -1, 3}));
    EXPECT_EQ(bank.getImageFromHandle(3), kept) << "a picture still used is the same object";
    EXPECT_EQ(kept->getMask(CMask::GCMF_OBSTACLE, 0, 1, 1), mask) << "with its masks";
    // The count is that of the latest frame alone: 1, not 3 + 1.
    EXPECT_EQ(kept->useCount, 1);
    EXPECT_EQ(bank.getImageFromHandle(0), nullptr);
    EXPECT_EQ(bank.getImageFromHandle(2), nullptr);

    // A frame that reports nothing empties the bank, including the picture that had survived the
    // load before.
    frameUses(bank, {});
    EXPECT_EQ(bank.nImages, 0);
    for (int h = -1; h <= 4; ++h)
        EXPECT_EQ(bank.getImageFromHandle(h), nullptr) << h;
}

TEST(ImageBank, ABankWithoutChunkLoadsNothing) {
    AppDesc d;
    auto app = loadApp(d);
    CImageBank& bank = *app->imageBank;
    // The reports are made directly, not through frameUses, so this test does not tie down what
    // enumerate answers when the bank has no chunk.
    for (int h : {0, 1})
        bank.enumerate(h);
    bank.load(*app->file);
    EXPECT_EQ(bank.nImages, 0);
    EXPECT_EQ(bank.getImageFromHandle(0), nullptr);
}

TEST(ImageBank, RecordsBeyondTheHandleCountAreNeverLoaded) {
    AppDesc d;
    d.imageHandleCount = 2;
    d.images = {image(0, 1, 1), image(5, 1, 1)};
    auto app = loadApp(d);
    CImageBank& bank = *app->imageBank;
    frameUses(bank, {5, 0});
    // The list tries a handle with a record past the count (5), the first handle past it (2) and
    // one in range without a record (1). None of them adds an entry.
    bank.loadImageList({5, 2, 1});
    EXPECT_EQ(loadedHandles(bank), (std::vector<int>{0}));
    EXPECT_EQ(bank.getImageFromHandle(5), nullptr);
}

// An image-bank chunk with a good record for handle 1, then one for handle
// 0 whose size, data-size field and data are given as they stand.
AppDesc oneRecord(int width, int height, int32_t dataSize, std::vector<uint8_t> data) {
    writer::ByteWriter b;
    // Both leading numbers are 2, in keeping with the two handles and the two records. The chunk
    // is written by hand because sizes that contradict the data are the point of it.
    b.u16(2);
    b.u16(2);
    const auto good = writer::compressPixels(image(1, 1, 1));
    b.u16(1);
    b.u16(1);
    b.u16(1);
    b.zeros(8);
    b.i32(static_cast<int64_t>(good.size()));
    b.raw(good);
    b.u16(0);
    b.u16(width);
    b.u16(height);
    b.zeros(8);
    // The size is written as given and not taken from the data, so a case can claim more bytes
    // than follow. This record comes last, so such a claim runs off the end and not into the good
    // record.
    b.i32(dataSize);
    b.raw(data);
    AppDesc d;
    d.extraChunks.push_back({0x6666, b.take()});
    return d;
}

std::vector<uint8_t> zlibOf(std::vector<uint8_t> bytes) {
    return host::deflateBytes(bytes);
}

TEST(ImageBank, DamagedRecordsFailTheLoadAndKeepTheBank) {
    // Sixteen bytes are exactly the pixels of a 2 x 2 picture, so the same stream is too short for
    // 3 x 2, which needs 24.
    const auto fourPixels = zlibOf(std::vector<uint8_t>(16, 0xFF));
    auto shortStream = fourPixels;
    // A zlib stream ends in a checksum of four bytes, so taking away six also removes two bytes of
    // the deflate data.
    shortStream.resize(shortStream.size() - 6); // cut inside the deflate data
    auto badStream = fourPixels;
    // The low four bits of the first byte name the compression method and must be 8 for deflate.
    badStream[0] = 0x00; // not a zlib header

    struct Case {
        const char* name;
        AppDesc desc;
        const char* message;
    } cases[] = {
        {"not a zlib stream", oneRecord(2, 2, static_cast<int32_t>(badStream.size()), badStream),
         "not a valid zlib stream"},
        {"garbage", oneRecord(2, 2, 3, {1, 2, 3}), "not a valid zlib stream"},
        {"stream cut short", oneRecord(2, 2, static_cast<int32_t>(shortStream.size()), shortStream),
         "ends inside its zlib stream"},
        {"too few pixel bytes", oneRecord(3, 2, static_cast<int32_t>(fourPixels.size()), fourPixels),
         "fewer than width x height x 4"},
        {"empty data for pixels", oneRecord(1, 1, 0, {}), "ends inside its zlib stream"},
        // 16000 x 16000 x 4 bytes cannot come out of a few bytes of deflate.
        {"huge for its data", oneRecord(16000, 16000, static_cast<int32_t>(fourPixels.size()), fourPixels),
         "cannot come from"},
        // Refused by size alone, before the claimed data is even looked at.
        {"beyond the largest picture", oneRecord(20000, 20000, 0x7FFFFFF0, {}), "too large"},
        {"data beyond the file", oneRecord(2, 2, 1000, fourPixels), "unexpected end of data"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = loadApp(c.desc);
        CImageBank& bank = *app->imageBank;
        // Handle 1 loads although its neighbour is damaged: a record is decoded only when a frame
        // reports it.
        frameUses(bank, {1});
        CImage* before = bank.getImageFromHandle(1);
        ASSERT_NE(before, nullptr);
        bank.resetToLoad();
        bank.enumerate(0);
        bank.enumerate(1);
        // The exception is caught by hand because its text is checked as well, which tells apart
        // failures that all raise the same type.
        try {
            bank.load(*app->file);
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(bank.getImageFromHandle(0), nullptr);
        // The failed load changes nothing: the earlier picture is the same object and still the
        // only entry, although both handles had been reported.
        EXPECT_EQ(bank.getImageFromHandle(1), before);
        EXPECT_EQ(bank.nImages, 1);
    }
}

TEST(ImageBank, RecordOfAnotherHandleAtARecordedPosition) {
    auto app = loadApp(fourHandles());
    CImageBank& bank = *app->imageBank;
    // Handle 0 now points at the record of handle 1. The load compares the handle stored there
    // with the one it wants and throws, rather than showing the wrong picture.
    bank.offsetsToImage[0] = bank.offsetsToImage[1];
    bank.enumerate(0);
    EXPECT_THROW(bank.load(*app->file), DataError);
}

TEST(ImageBank, EmptyPicturesNeedNoPixelData) {
    // 0 x 7 x 4 is no bytes at all, so a data size of 0 is accepted here, while the same empty
    // data fails for a picture of 1 x 1. The picture still exists and keeps its height.
    AppDesc d = oneRecord(0, 7, 0, {});
    auto app = loadApp(d);
    frameUses(*app->imageBank, {0});
    const CImage* p = app->imageBank->getImageFromHandle(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, 0);
    EXPECT_EQ(p->height, 7);
    EXPECT_TRUE(p->img->pixels().empty());
}

// The bank is handed the bitmap itself, so each call needs a fresh one, even when it ends in a
// match.
std::unique_ptr<host::Bitmap> bitmap(int w, int h, uint32_t fill) {
    return std::make_unique<host::Bitmap>(w, h, fill);
}

TEST(ImageBank, RunTimePicturesGetHandlesFromTheHandleCountUntilTheNextLoad) {
    auto app = loadApp(fourHandles());
    CImageBank& bank = *app->imageBank;
    frameUses(bank, {0});

    const int a = bank.addImage(bitmap(2, 3, 0xFF0000FF), 1, 2, 3, 4, 2);
    // The first run-time handle equals the handle count, 4. The handles grow by 10 to 14, and the
    // entry list, full with one picture, grows by 10 to 11, with the new picture at index 1.
    EXPECT_EQ(a, 4);
    EXPECT_EQ(bank.nHandlesTotal, 14);
    EXPECT_EQ(bank.nImages, 11) << "the full list grew by 10 entries";
    const CImage* p = bank.getImageFromHandle(a);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, 2);
    EXPECT_EQ(p->height, 3);
    EXPECT_EQ(p->xSpot, 1);
    EXPECT_EQ(p->yAP, 4);
    EXPECT_EQ(p->useCount, 2);
    EXPECT_EQ(bank.getImageFromIndex(1), p);

    // Equal in everything: the same handle, one more use.
    EXPECT_EQ(bank.addImageCompare(bitmap(2, 3, 0xFF0000FF), 1, 2, 3, 4), a);
    EXPECT_EQ(p->useCount, 3);
    // One pixel or the hot spot differs: a new picture.
    auto other = bitmap(2, 3, 0xFF0000FF);
    // This is the last pixel of the 2 x 3 bitmap and differs by one step of blue, so the
    // comparison has to be exact and reach the end.
    other->setPixel32(1, 2, 0xFF0000FE);
    const int b = bank.addImageCompare(std::move(other), 1, 2, 3, 4);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(bank.getImageFromHandle(b)->useCount, 1);
    EXPECT_EQ(bank.addImageCompare(bitmap(2, 3, 0xFF0000FF), 0, 2, 3, 4), 6);
    // A loaded data-file picture matches too.
    EXPECT_EQ(bank.addImageCompare(bitmap(1, 1, 0xFF00FF00), 0, 0, 0, 0), 0);

    // Freed handles and entries are taken again.
    bank.delImage(b);
    // The picture had a single use, so one delImage frees it, and the next picture gets handle 5
    // again and not 7.
    EXPECT_EQ(bank.getImageFromHandle(b), nullptr);
    EXPECT_EQ(bank.addImage(bitmap(1, 1, 0), 0, 0, 0, 0, 1), b);
    // Each call takes off one use, here from 3 to 2, so the picture stays.
    bank.delImage(a);
    EXPECT_EQ(bank.getImageFromHandle(a), p) << "uses left";
    // Handles outside the range of 14 are ignored.
    bank.delImage(-3);
    bank.delImage(99);

    // The load drops run-time pictures whatever uses they have left, and the handle range returns
    // to 4.
    frameUses(bank, {0});
    EXPECT_EQ(bank.nHandlesTotal, 4);
    for (int h : {a, b, 6})
        EXPECT_EQ(bank.getImageFromHandle(h), nullptr) << h;
    EXPECT_EQ(loadedHandles(bank), (std::vector<int>{0}));
}

TEST(ImageBank, LoadImageListDecodesUntilAFrameNoLongerUsesThePicture) {
    auto app = loadApp(fourHandles());
    CImageBank& bank = *app->imageBank;
    frameUses(bank, {0});
    CImage* zero = bank.getImageFromHandle(0);
    // The list mixes a new picture given twice (1), one already loaded (0), one without a record
    // (2) and two out of range (9 and -1). The repeat does not raise the count of picture 1, which
    // stays at 1.
    bank.loadImageList({1, 0, 2, 9, -1, 1});
    CImage* one = bank.getImageFromHandle(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->useCount, 1);
    EXPECT_EQ(zero->useCount, 1) << "a loaded picture keeps its count";
    EXPECT_EQ(bank.getImageFromHandle(2), nullptr);

    // Reporting handle 1 carries the listed picture over as the same object, while picture 0, not
    // reported, goes.
    frameUses(bank, {1});
    EXPECT_EQ(bank.getImageFromHandle(1), one);
    EXPECT_EQ(bank.getImageFromHandle(0), nullptr);
}

} // namespace
