// Loading pictures: a frame's image bank decoding 2,000 distinct 64 x 64
// pictures, set against reading and inflating the same bytes alone, in the
// same run.
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "Application/CRunApp.h"
#include "Banks/CImageBank.h"
#include "Services/ByteArray.h"
#include "Services/CFile.h"
#include "writer/AppWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPictures = 2000;
constexpr int kSide = 64;
// Odd, so the median is the time of a real round: index 7 / 2 = 3 of the sorted seven.
constexpr int kRounds = 7;

// Soft gradients with a little noise: art that compresses as pictures do.
writer::ImageDesc picture(int handle, uint32_t& seed) {
    writer::ImageDesc image;
    image.handle = handle;
    image.width = image.height = kSide;
    image.pixels.resize(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // The seed is the caller's and runs on from picture to picture. Handles 256 apart have
            // the same gradients, as both handle terms wrap at 256, so the noise is what sets them
            // apart.
            seed = seed * 1103515245u + 12345u;
            // The top three bits of the seed are masked with x & 1, so noise is 0 on even columns
            // and 0 or 1 on odd ones.
            const uint32_t noise = (seed >> 29) & uint32_t(x & 1);
            // Kept to 8 bits so that it cannot spill into the alpha byte: x = 63 with handle 10
            // gives 262, which wraps to 6.
            const uint32_t r = uint32_t(x * 4 + handle) & 0xFF, g = uint32_t(y * 4) & 0xFF;
            const uint32_t b = (uint32_t(handle * 7) + noise) & 0xFF;
            // The two leftmost columns and two top rows are transparent, so a picture has both
            // clear and opaque pixels.
            const uint32_t a = x < 2 || y < 2 ? 0 : 0xFF;
            image.pixels[size_t(y * kSide + x)] = a << 24 | r << 16 | g << 8 | b;
        }
    return image;
}

// Sorts its own copy, so the caller's order is kept. The list must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main() {
    writer::AppDesc desc;
    uint32_t seed = 99;
    for (int i = 0; i < kPictures; ++i)
        desc.images.push_back(picture(i, seed));
    std::vector<uint8_t> bytes = writer::writeApplication(desc);
    ByteArray data;
    data.bytes = bytes;
    // No host is passed: the application is loaded for its image bank and not started.
    CRunApp app(&data, nullptr, {}, u"");
    app.load();
    CImageBank& bank = *app.imageBank;

    std::vector<double> banked, raw;
    // Room for one inflated picture at four bytes a pixel, 16,384 bytes, reused so that the raw
    // pass times no allocation.
    std::vector<uint8_t> out(size_t(kSide) * kSide * 4);
    for (int round = 0; round < kRounds; ++round) {
        // Each round is a frame that uses none, then one that uses them all.
        bank.resetToLoad();
        // Runs before the clock starts, so the timed part is the full load alone.
        bank.load(*bank.file);
        auto start = Clock::now();
        // The order is fixed: clear the requests, enumerate the handles wanted, then load what was
        // enumerated.
        bank.resetToLoad();
        for (int h = 0; h < kPictures; ++h)
            bank.enumerate(h);
        bank.load(*bank.file);
        banked.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());

        start = Clock::now();
        CFile& file = *bank.file;
        for (int h = 0; h < kPictures; ++h) {
            // Walks the same file through the bank's own offsets, so both measurements read the
            // same records in the same order.
            file.seek(bank.offsetsToImage[size_t(h)]);
            // Moves past the fields that precede the compressed size, which is read next.
            file.skipBytes(14);
            const int32_t size = file.readAInt();
            const std::span<const uint8_t> in = file.readSpan(size_t(size));
            // Goes in as the buffer's capacity and comes back as the inflated size, so it is set
            // again for each picture.
            uLongf length = uLongf(out.size());
            uncompress(out.data(), &length, in.data(), uLong(in.size()));
        }
        raw.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    // Medians keep one disturbed round from moving the result. A ratio of 2 means that the bank
    // spends as much time on its other work as on reading and inflating.
    const double b = median(banked), r = median(raw);
    std::printf("pictures: %d of %d x %d, bank load %.2f ms, read and inflate alone %.2f ms, ratio %.2f (target 2)\n",
                kPictures, kSide, kSide, b, r, b / r);
    return 0;
}
