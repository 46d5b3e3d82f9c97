// The swarm: one 1280 x 720 frame of N animated 32 x 32 objects with soft
// alpha edges, tested every loop by their masks against each other and
// against the backdrops through the runtime's own collision tests, with
// event lines that select and change them, rendered every tick.
//
// Prints, from one run: median and 99th-percentile tick times (logic and
// render apart), the render time divided by a raw pixman composite of the
// same pictures at the same places measured beside it, and the frame start
// and end times per object.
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
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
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
constexpr int kMaxPairsN = 10000;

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

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

struct Result {
    int n;
    double loopMedian, wallsMedian, pairsMedian, logicMedian, logic99, renderMedian, render99, tick99, rawMedian, startMs, endMs;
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
    host::CairoRenderer renderer(1280, 720);

    auto start = Clock::now();
    host.step(); // the frame starts and runs its first loop
    const double startMs = msSince(start);

    host.mouseMove(400, 300);
    RawComposite raw;
    std::vector<double> loop, walls, pairs, logic, render, tick, rawTimes;
    for (int t = 0; t < ticks; ++t) {
        start = Clock::now();
        host.step();
        const double loopMs = msSince(start);
        // Every object against the walls, then against the others, by its
        // mask; the pairs are searched object by object, all against all,
        // so that pass is run only up to kMaxPairsN objects.
        start = Clock::now();
        CRun* run = app.run.get();
        auto eachObject = [run](auto test) {
            for (int i = 0; run && i < run->rhMaxObjects; ++i)
                if (CObject* o = run->rhObjectList[size_t(i)]; o && o->hoType == 2)
                    test(*run, o, o->roc ? o->roc->rcImage : 0);
        };
        eachObject([](CRun& r, CObject* o, int image) {
            r.colMask_TestObject_IXY(o, image, 0, 1, 1, o->hoX, o->hoY, 0, 0);
        });
        const double wallsMs = msSince(start);
        start = Clock::now();
        if (n <= kMaxPairsN)
            eachObject([](CRun& r, CObject* o, int image) {
                r.objectAllCol_IXY(o, image, 0, 1, 1, o->hoX, o->hoY, nullptr);
            });
        const double pairsMs = msSince(start);
        const double l = loopMs + wallsMs + pairsMs;
        loop.push_back(loopMs);
        walls.push_back(wallsMs);
        pairs.push_back(pairsMs);
        start = Clock::now();
        renderer.render(host.stage());
        const double r = msSince(start);
        logic.push_back(l);
        render.push_back(r);
        tick.push_back(l + r);
        raw.clear();
        raw.collect(host.stage(), 0, 0);
        start = Clock::now();
        raw.compose(0xFF000000u);
        rawTimes.push_back(msSince(start));
    }

    start = Clock::now();
    app.run->rhQuit = 100; // quit: the frame ends
    host.step();
    const double endMs = msSince(start);
    return {n,
            percentile(loop, 0.5),
            percentile(walls, 0.5),
            percentile(pairs, 0.5),
            percentile(logic, 0.5),
            percentile(logic, 0.99),
            percentile(render, 0.5),
            percentile(render, 0.99),
            percentile(tick, 0.99),
            percentile(rawTimes, 0.5),
            startMs,
            endMs};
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
    int ticks = argc > 1 ? std::max(10, std::atoi(argv[1])) : 30;
    std::printf("swarm: %d ticks per size, 60 Hz budget 16.67 ms\n", ticks);
    std::printf("logic = the game loop + every object's mask test against the walls + against the other objects"
                " (all pairs, up to %d objects)\n",
                kMaxPairsN);
    std::printf("%6s | %8s | %8s | %9s | %15s | %15s | %8s | %10s | %12s | %10s\n", "N", "loop med", "walls",
                "pairs", "logic med/p99", "render med/p99", "tick p99", "render/raw", "start us/obj", "end us/obj");
    std::vector<Result> results;
    for (int n : {1000, 10000, 30000}) {
        Result r = runSwarm(n, ticks);
        results.push_back(r);
        std::printf("%6d | %8.2f | %8.2f | %9.2f | %7.2f / %5.2f | %7.2f / %5.2f | %8.2f | %10.2f | %12.3f | "
                    "%10.3f\n",
                    n, r.loopMedian, r.wallsMedian, r.pairsMedian, r.logicMedian, r.logic99, r.renderMedian,
                    r.render99, r.tick99, r.renderMedian / r.rawMedian, 1000 * r.startMs / n, 1000 * r.endMs / n);
    }
    if (results.size() > 2) std::printf("frame start 30000 / 10000: %.2f (3 is linear), frame end: %.2f\n",
                results[2].startMs / results[1].startMs, results[2].endMs / results[1].endMs);
    return 0;
}
