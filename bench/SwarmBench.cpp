// The swarm: one 1280 x 720 frame of N animated 32 x 32 objects with soft
// alpha edges, tested every loop by their masks against each other and
// against the backdrops through the runtime's own collision tests, with
// event lines that select and change them, rendered every tick.
//
// Prints, from one run: the median and 99th percentile of each part of a
// tick (the game loop, the walls, the all-pairs pass, drawing on one thread
// and on the render pool), each beside a stand-alone reference measured in
// the same ticks (an all-pairs pass of its own, a raw pixman composite of the
// same pictures), their ratios, and the frame start and end per object.
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AppFramework.h"
#include "Application/CRunApp.h"
#include "CPreloader.h"
#include "GameSounds.h"
#include "Host/CairoRenderer.h"
#include "Host/HeadlessHost.h"
#include "Banks/CImage.h"
#include "Banks/CImageBank.h"
#include "Host/RenderPool.h"
#include "OI/COI.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "Sprites/CMask.h"
#include "RuntimeMain.h"
#include "writer/AppWriter.h"
#include "writer/JsonDescription.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr int kDefinitions = 4;
constexpr int kFramesPerAnimation = 4;
constexpr int kSide = 32;

// A disc whose edge fades out over three pixels, tinted per picture.
std::vector<uint32_t> discPixels(uint32_t rgb) {
    std::vector<uint32_t> pixels(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const double d = std::hypot(x + 0.5 - kSide / 2.0, y + 0.5 - kSide / 2.0);
            const double a = std::clamp((kSide / 2.0 - d) / 3.0, 0.0, 1.0);
            pixels[size_t(y * kSide + x)] = uint32_t(std::lround(a * 255)) << 24 | rgb;
        }
    return pixels;
}

std::vector<uint8_t> swarmFile(int n) {
    using nlohmann::json;
    json objects = json::array();
    for (int d = 0; d < kDefinitions; ++d) {
        json frames = json::array();
        for (int f = 0; f < kFramesPerAnimation; ++f)
            frames.push_back(d * kFramesPerAnimation + f);
        // Bouncing balls in every direction, their pictures cycling.
        objects.push_back(
            {{"handle", d},
             {"type", 2},
             {"name", "Swarm" + std::to_string(d)},
             {"common",
              {{"values", {0}},
               {"movements",
                {{{"type", "MVTYPE_BALL"},
                  {"dirAtStart", -1},
                  {"params", {{"mbSpeed", 16 + 4 * d}, {"mbAngles", 2}, {"mbSecurity", 0}}}}}},
               {"animations",
                {{{"id", "ANIMID_WALK"},
                  {"directions", {{{"frames", frames}, {"minSpeed", 25}, {"maxSpeed", 25}}}}}}}}}});
    }
    // Four solid walls the swarm is tested against.
    objects.push_back({{"handle", kDefinitions},
                       {"name", "Wall"},
                       {"quickBackdrop", {{"width", 200}, {"height", 24}, {"colour", "#404040"}}}});
    json level = json::array();
    int handle = 0;
    for (auto [x, y] : {std::pair{100, 100}, {900, 150}, {300, 500}, {800, 600}})
        level.push_back({{"handle", handle++}, {"oiHandle", kDefinitions}, {"x", x}, {"y", y}, {"layer", 0}});
    uint32_t seed = 12345;
    auto draw = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(range));
    };
    for (int i = 0; i < n; ++i)
        level.push_back({{"handle", handle++},
                         {"oiHandle", i % kDefinitions},
                         {"x", draw(1280 - kSide)},
                         {"y", draw(720 - kSide)},
                         {"layer", 0}});
    // Lines that select and change the swarm every loop: the pointer over
    // one definition, a zone and a value test on the others.
    json lines = json::array();
    lines.push_back({{"conditions", {{{"name", "CND_MONOBJECT"},
                                      {"flags", {"EVFLAGS_ALWAYS"}},
                                      {"params", {{{"object", {{"oi", 0}, {"type", 2}}}}}}}}},
                     {"actions", {{{"name", "ACT_EXTHIDE"}, {"kind", 2}, {"oi", 0}}}}});
    lines.push_back({{"conditions", {{{"name", "CND_CHOOSEALLINZONE_OLD"},
                                      {"flags", {"EVFLAGS_ALWAYS"}},
                                      {"params", {{{"zone", {0, 0, 320, 180}}}}}}}},
                     {"actions", {{{"name", "ACT_EXTADDVARINT"}, {"kind", 2}, {"oi", 1},
                                   {"params", {{{"alterable", 0}}, {{"value", 1}}}}}}}});
    lines.push_back({{"conditions", {{{"name", "CND_EXTCMPVARINT"},
                                      {"kind", 2},
                                      {"oi", 1},
                                      {"flags", {"EVFLAGS_ALWAYS"}},
                                      {"params", {{{"alterable", 0}}, {{"value", {{"comparison", ">"}, {"value", 30}}}}}}}}},
                     {"actions", {{{"name", "ACT_EXTSETPOS"}, {"kind", 2}, {"oi", 1},
                                   {"params", {{{"position", {{"x", 640}, {"y", 360}}}}}}},
                                  {{"name", "ACT_EXTSETVARINT"}, {"kind", 2}, {"oi", 1},
                                   {"params", {{{"alterable", 0}}, {{"value", 0}}}}}}}});
    lines.push_back({{"conditions", {{{"name", "CND_EXTCMPVARINT"},
                                      {"kind", 2},
                                      {"oi", 2},
                                      {"flags", {"EVFLAGS_ALWAYS"}},
                                      {"params", {{{"alterable", 0}}, {{"value", {{"comparison", "="}, {"value", 0}}}}}}}}},
                     {"actions", {{{"name", "ACT_EXTSHOW"}, {"kind", 2}, {"oi", 2}}}}});
    json description = {
        {"header", {{"windowWidth", 1280}, {"windowHeight", 720}}},
        {"objects", objects},
        {"frames",
         {{{"width", 1280},
           {"height", 720},
           {"background", "#203040"},
           {"layers", {{{"name", "Swarm"}, {"firstBackdrop", 0}, {"backdropCount", 4}}}},
           {"levelObjects", level},
           {"events", {{"maxObjects", n + 16}, {"lines", lines}}}}}},
    };
    writer::AppDesc app = writer::parseAppDescription(description, ".");
    const uint32_t tints[] = {0xE63946, 0x2A9D8F, 0xF4A261, 0x457B9D};
    for (int i = 0; i < kDefinitions * kFramesPerAnimation; ++i) {
        writer::ImageDesc image;
        image.handle = i;
        image.width = image.height = kSide;
        image.xSpot = image.ySpot = kSide / 2;
        image.pixels = discPixels(tints[i / kFramesPerAnimation] ^ uint32_t(i % kFramesPerAnimation) * 0x101010);
        app.images.push_back(std::move(image));
    }
    return writer::writeApplication(app);
}

struct PixmanDeleter {
    void operator()(pixman_image_t* i) const { pixman_image_unref(i); }
};
using PixmanPtr = std::unique_ptr<pixman_image_t, PixmanDeleter>;

// The baseline: the frame's background and the same bitmaps at the same
// places, composited with pixman alone.
class RawComposite {
public:
    RawComposite() : pixels_(size_t(1280) * 720) {
        target_.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, 1280, 720, pixels_.data(), 1280 * 4));
    }
    void collect(const host::DisplayObject& node, double x, double y) {
        if (!node.visible) return;
        x += node.x;
        y += node.y;
        if (node.kind() == host::DisplayObject::Kind::Container) {
            for (const host::DisplayObject* child : static_cast<const host::Container&>(node).children())
                collect(*child, x, y);
        } else if (node.kind() == host::DisplayObject::Kind::Bitmap) {
            if (const host::Bitmap* b = static_cast<const host::BitmapNode&>(node).bitmap)
                blits_.push_back({image(*b), int(x), int(y), b->width(), b->height()});
        }
    }
    void compose(uint32_t background) {
        pixman_fill(pixels_.data(), 1280, 32, 0, 0, 1280, 720, background);
        for (const Blit& b : blits_)
            pixman_image_composite32(PIXMAN_OP_OVER, b.image, nullptr, target_.get(), 0, 0, 0, 0, b.x, b.y, b.w,
                                     b.h);
    }
    void clear() { blits_.clear(); }

private:
    struct Blit {
        pixman_image_t* image;
        int x, y, w, h;
    };
    pixman_image_t* image(const host::Bitmap& b) {
        for (auto& [id, img] : cache_)
            if (id == b.id()) return img.get();
        auto& store = premultiplied_.emplace_back(b.pixels().size());
        for (size_t i = 0; i < store.size(); ++i) {
            const uint32_t v = b.pixels()[i], a = v >> 24;
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            store[i] = a << 24 | pre(v >> 16 & 0xFF) << 16 | pre(v >> 8 & 0xFF) << 8 | pre(v & 0xFF);
        }
        cache_.emplace_back(
            b.id(), PixmanPtr(pixman_image_create_bits(PIXMAN_a8r8g8b8, b.width(), b.height(), store.data(),
                                                       b.width() * 4)));
        return cache_.back().second.get();
    }
    std::vector<uint32_t> pixels_;
    PixmanPtr target_;
    std::vector<std::vector<uint32_t>> premultiplied_;
    std::vector<std::pair<uint64_t, PixmanPtr>> cache_;
    std::vector<Blit> blits_;
};

// The reference all-pairs pass: what the project's pass does for every
// object, written plainly for this swarm. 1-bit masks of at most 64 pixels a
// row, one 64-bit word a row (leftmost pixel in the top bit), tested by
// shift and AND; a uniform grid of 32-pixel cells over the level holding
// only the objects that others can collide with; hits in slot order. It is
// handed the objects as plain arrays (not timed) and builds its grid every
// pass (timed).
class ReferencePairs {
public:
    struct Object {
        int slot;
        int left, top, right, bottom;
        int layer;
        // Out of collisions (fading, destroyed); others can collide with it;
        // it is tested by its mask.
        bool off, collidable, fine;
        const uint64_t* rows;
    };
    // Takes the objects of the swarm as they stand (actives only).
    void snapshot(CRun& run) {
        objects_.clear();
        for (int i = 0; i < run.rhMaxObjects; ++i) {
            CObject* o = run.rhObjectList[size_t(i)];
            if (o == nullptr || o->hoType != COI::OBJ_SPR || !o->ros || !o->roc) continue;
            const int left = o->hoX - o->hoImgXSpot, top = o->hoY - o->hoImgYSpot;
            const bool off = (o->hoFlags & (CObject::HOF_NOCOLLISION | CObject::HOF_DESTROYED)) != 0;
            objects_.push_back({i, left, top, left + o->hoImgWidth, top + o->hoImgHeight, o->ros->rsLayer,
                                off, !off && (o->ros->rsFlags & CRSpr::RSFLAG_RAMBO) != 0,
                                (o->ros->rsFlags & CRSpr::RSFLAG_COLBOX) == 0, rowsOf(run, o->roc->rcImage)});
        }
    }
    // Every object against the others; returns a digest of the hit lists
    // (tested slot, then its hits in order).
    uint64_t pass(int levelWidth, int levelHeight) {
        const int cols = (levelWidth + kCell - 1) / kCell, rows = (levelHeight + kCell - 1) / kCell;
        cellStart_.assign(size_t(cols * rows + 1), 0);
        auto cellsOf = [&](const Object& o, int& x1, int& y1, int& x2, int& y2) {
            x1 = std::clamp(o.left / kCell, 0, cols - 1);
            y1 = std::clamp(o.top / kCell, 0, rows - 1);
            x2 = std::clamp((o.right - 1) / kCell, 0, cols - 1);
            y2 = std::clamp((o.bottom - 1) / kCell, 0, rows - 1);
        };
        // Counting sort of the collidable objects into their cells, in slot order.
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                for (size_t c = 1; c < cellStart_.size(); ++c)
                    cellStart_[c] += cellStart_[c - 1];
                entries_.resize(cellStart_.back());
                fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
            }
            for (int k = 0; k < int(objects_.size()); ++k) {
                const Object& o = objects_[size_t(k)];
                if (!o.collidable) continue;
                int x1, y1, x2, y2;
                cellsOf(o, x1, y1, x2, y2);
                for (int y = y1; y <= y2; ++y)
                    for (int x = x1; x <= x2; ++x) {
                        const size_t c = size_t(y * cols + x);
                        if (pass == 0)
                            ++cellStart_[c + 1];
                        else
                            entries_[fill_[c]++] = k;
                    }
            }
        }
        uint64_t digest = 0;
        std::vector<int>& hits = hits_;
        for (int k = 0; k < int(objects_.size()); ++k) {
            const Object& a = objects_[size_t(k)];
            if (a.off) continue;
            int x1, y1, x2, y2;
            cellsOf(a, x1, y1, x2, y2);
            hits.clear();
            for (int y = y1; y <= y2; ++y)
                for (int x = x1; x <= x2; ++x)
                    for (uint32_t e = cellStart_[size_t(y * cols + x)]; e < cellStart_[size_t(y * cols + x) + 1];
                         ++e) {
                        const int j = entries_[e];
                        if (j == k) continue;
                        const Object& b = objects_[size_t(j)];
                        if (!(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)) continue;
                        // A pair over several cells counts in the cell of
                        // its overlap's top-left corner only.
                        const int cx = std::clamp(std::max(a.left, b.left) / kCell, 0, cols - 1);
                        const int cy = std::clamp(std::max(a.top, b.top) / kCell, 0, rows - 1);
                        if (cx != x || cy != y) continue;
                        if (a.layer != b.layer) continue;
                        if (a.fine && b.fine && !masksMeet(a, b)) continue;
                        hits.push_back(b.slot);
                    }
            if (hits.empty()) continue;
            std::sort(hits.begin(), hits.end());
            digest = digest * 1000003u + uint64_t(a.slot) + 1;
            for (const int h : hits)
                digest = digest * 1000003u + uint64_t(h);
        }
        return digest;
    }

private:
    static constexpr int kCell = 32;

    static bool masksMeet(const Object& a, const Object& b) {
        const int y0 = std::max(a.top, b.top), y1 = std::min(a.bottom, b.bottom);
        const int dx = b.left - a.left;
        for (int y = y0; y < y1; ++y) {
            const uint64_t wa = a.rows[y - a.top], wb = b.rows[y - b.top];
            if ((dx >= 0 ? wa & wb >> dx : wa & wb << -dx) != 0) return true;
        }
        return false;
    }
    const uint64_t* rowsOf(CRun& run, int image) {
        for (auto& [handle, rows] : masks_)
            if (handle == image) return rows.data();
        CImage* img = run.rhApp->imageBank->getImageFromHandle(image);
        const CMask* mask = img ? img->getMask(CMask::GCMF_OBSTACLE, 0, 1, 1) : nullptr;
        std::vector<uint64_t> rows(size_t(mask ? mask->height : 0));
        for (size_t y = 0; y < rows.size(); ++y)
            for (int x = 0; x < std::min(mask->width, 64); ++x)
                if (mask->mask[y * size_t(mask->lineWidth) + size_t(x / 8)] & (0x80 >> (x & 7)))
                    rows[y] |= uint64_t(1) << (63 - x);
        masks_.emplace_back(image, std::move(rows));
        return masks_.back().second.data();
    }

    std::vector<Object> objects_;
    std::vector<uint32_t> cellStart_, fill_;
    std::vector<int> entries_, hits_;
    std::vector<std::pair<int, std::vector<uint64_t>>> masks_;
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

struct Part {
    std::vector<double> times;
    double median() const { return percentile(times, 0.5); }
    double p99() const { return percentile(times, 0.99); }
};

struct Result {
    int n;
    Part loop, walls, pairs, reference, render1, renderPool, raw, tickPairs, tickNoPairs;
    bool sameHits = true, sameBytes = true;
    double startMs, endMs;
};

Result runSwarm(int n, int ticks) {
    const std::vector<uint8_t> bytes = swarmFile(n);
    host::HeadlessHost host;
    framework::AppFramework framework{host};
    RuntimeMain main{bytes, game_assets::sounds()};
    framework.start(main, std::make_unique<CPreloader>(host::readPngBytes(game_assets::splash())), bytes.size());
    for (int i = 0; i < 60 && main.application() == nullptr; ++i)
        host.step();
    CRunApp& app = *main.application();
    host::CairoRenderer one(1280, 720, 1), pooled(1280, 720);

    Result r{};
    r.n = n;
    auto start = Clock::now();
    host.step(); // the frame starts and runs its first loop
    r.startMs = msSince(start);

    host.mouseMove(400, 300);
    RawComposite raw;
    ReferencePairs reference;
    std::vector<std::pair<const CObject*, std::unique_ptr<std::vector<CObject*>>>> hitLists;
    hitLists.reserve(size_t(n) + 16);
    for (int t = 0; t < ticks; ++t) {
        start = Clock::now();
        host.step();
        const double loopMs = msSince(start);
        // Every object against the walls, then against the others, by its
        // mask, through the runtime's own tests.
        start = Clock::now();
        CRun* run = app.run.get();
        auto eachObject = [run](auto test) {
            for (int i = 0; run && i < run->rhMaxObjects; ++i)
                if (CObject* o = run->rhObjectList[size_t(i)]; o && o->hoType == COI::OBJ_SPR)
                    test(*run, o, o->roc ? o->roc->rcImage : 0);
        };
        eachObject([](CRun& r, CObject* o, int image) {
            r.colMask_TestObject_IXY(o, image, 0, 1, 1, o->hoX, o->hoY, 0, 0);
        });
        const double wallsMs = msSince(start);
        // The hit lists are kept and read after the pass: the check's
        // reading of every hit's slot is not the pass's work (the
        // reference has its slots at hand); their release is.
        hitLists.clear();
        start = Clock::now();
        eachObject([&hitLists](CRun& r, CObject* o, int image) {
            hitLists.emplace_back(o, r.objectAllCol_IXY(o, image, 0, 1, 1, o->hoX, o->hoY, nullptr));
        });
        double pairsMs = msSince(start);
        uint64_t digest = 0;
        for (const auto& [o, hits] : hitLists) {
            if (!hits) continue;
            digest = digest * 1000003u + uint64_t(o->hoNumber) + 1;
            for (const CObject* h : *hits)
                digest = digest * 1000003u + uint64_t(h->hoNumber);
        }
        start = Clock::now();
        hitLists.clear();
        pairsMs += msSince(start);
        reference.snapshot(*run);
        start = Clock::now();
        const uint64_t expected = reference.pass(run->rhLevelSx, run->rhLevelSy);
        r.reference.times.push_back(msSince(start));
        r.sameHits = r.sameHits && expected == digest;

        start = Clock::now();
        one.render(host.stage());
        const double oneMs = msSince(start);
        start = Clock::now();
        pooled.render(host.stage());
        const double poolMs = msSince(start);
        r.sameBytes = r.sameBytes && std::equal(one.data(), one.data() + size_t(one.stride()) * 720, pooled.data());
        raw.clear();
        raw.collect(host.stage(), 0, 0);
        start = Clock::now();
        raw.compose(0xFF000000u);
        r.raw.times.push_back(msSince(start));

        r.loop.times.push_back(loopMs);
        r.walls.times.push_back(wallsMs);
        r.pairs.times.push_back(pairsMs);
        r.render1.times.push_back(oneMs);
        r.renderPool.times.push_back(poolMs);
        r.tickPairs.times.push_back(loopMs + wallsMs + pairsMs + poolMs);
        r.tickNoPairs.times.push_back(loopMs + wallsMs + poolMs);
    }

    start = Clock::now();
    app.run->rhQuit = 100; // quit: the frame ends
    host.step();
    r.endMs = msSince(start);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    // --write N FILE: the swarm's data file of N objects, for the page's
    // benchmark (web/tests/bench.mjs), which plays the same file.
    if (argc == 4 && std::string(argv[1]) == "--write") {
        const std::vector<uint8_t> bytes = swarmFile(std::max(1, std::atoi(argv[2])));
        std::FILE* out = std::fopen(argv[3], "wb");
        const bool ok = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        if (out) std::fclose(out);
        if (!ok) std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return ok ? 0 : 1;
    }
    const int ticks = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    std::printf("swarm: %d ticks per size, median / p99 in ms, 60 Hz budget 16.67 ms, render pool of %d threads\n",
                ticks, host::RenderPool::shared().threads());
    std::printf("loop: the game loop; walls, pairs: every object's mask test against the walls, against all the "
                "others;\nreference: a stand-alone all-pairs pass over the same objects; render 1, pool: drawing "
                "on one thread, on the pool;\nraw: a pixman composite of the same pictures; tick: loop + walls "
                "(+ pairs) + render on the pool\n");
    std::printf("%6s | %13s | %13s | %13s | %13s | %13s | %13s | %13s | %13s | %13s\n", "N", "loop", "walls",
                "pairs", "reference", "render 1", "render pool", "raw", "tick", "tick no pairs");
    std::vector<Result> results;
    for (int n : {1000, 10000, 30000}) {
        results.push_back(runSwarm(n, ticks));
        const Result& r = results.back();
        std::printf("%6d", n);
        for (const Part* p : {&r.loop, &r.walls, &r.pairs, &r.reference, &r.render1, &r.renderPool, &r.raw,
                              &r.tickPairs, &r.tickNoPairs})
            std::printf(" | %6.2f %6.2f", p->median(), p->p99());
        std::printf("\n");
    }
    std::printf("\n%6s | %15s | %12s | %13s | %9s | %10s | %12s | %12s | %10s\n", "N", "pairs/reference",
                "render 1/raw", "pool/raw", "same hits", "same bytes", "loop us/obj", "start us/obj", "end us/obj");
    for (const Result& r : results)
        std::printf("%6d | %15.2f | %12.2f | %13.2f | %9s | %10s | %12.3f | %12.3f | %10.3f\n", r.n,
                    r.pairs.median() / r.reference.median(), r.render1.median() / r.raw.median(),
                    r.renderPool.median() / r.raw.median(), r.sameHits ? "yes" : "NO", r.sameBytes ? "yes" : "NO",
                    1000 * r.loop.median() / r.n, 1000 * r.startMs / r.n, 1000 * r.endMs / r.n);
    if (results.size() > 2) {
        const Result &a = results[0], &c = results[2];
        std::printf("loop per object 30000 / 1000: %.2f (1 is linear); frame start 30000 / 1000: %.2f, "
                    "frame end: %.2f (30 is linear)\n",
                    (c.loop.median() / c.n) / (a.loop.median() / a.n), c.startMs / a.startMs, c.endMs / a.endMs);
    }
    bool same = true;
    for (const Result& r : results)
        same = same && r.sameHits && r.sameBytes;
    return same ? 0 : 1;
}
