// The collision pass of 10,000 active objects of a 32 x 32 round picture,
// scattered over a 6400 x 6400 level, each tested against the others and
// against 2,500 backdrops of a ring picture, once by their masks and once
// by their boxes. Each benchmark reports vs_box: its time over the
// box-only pass of the same tests, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "Application/CRunApp.h"
#include "Host/HeadlessHost.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "Services/ByteArray.h"
#include "Sprites/CRSpr.h"
#include "writer/AppWriter.h"
#include "writer/BackdropWriter.h"
#include "writer/EventWriter.h"
#include "writer/ObjectWriter.h"

namespace {

constexpr int kObjects = 10000;
// Equals kBackdropGrid times the 128-pixel pitch, 50 * 128 = 6400, so the backdrop grid covers the
// level from edge to edge. Change one and the other has to follow.
constexpr int kLevel = 6400;
constexpr int kBackdropGrid = 50; // 50 x 50 backdrops, 128 pixels apart

// A disc of the given diameter, or a ring of that width when hollow.
writer::ImageDesc disc(int handle, int size, bool hollow) {
    writer::ImageDesc image;
    image.handle = handle;
    image.width = image.height = size;
    // The hot spot is the centre, so an object's x and y name the middle of its picture and not
    // its corner.
    image.xSpot = image.ySpot = size / 2;
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distances are taken from pixel centres, which keeps the shape symmetric: at size 32
            // the first column gives dx = -15.5 and the last one 15.5.
            const double dx = x + 0.5 - r, dy = y + 0.5 - r;
            const double d2 = dx * dx + dy * dy;
            // The ring's wall is 4 pixels thick. At size 64, r is 32 and a pixel is set when its
            // distance lies strictly between 28 and 32.
            const bool on = d2 < r * r && (!hollow || d2 > (r - 4) * (r - 4));
            // Pixels go in row by row, opaque grey or fully transparent, so the mask has no soft
            // edge to decide about.
            image.pixels.push_back(on ? 0xFF808080u : 0);
        }
    return image;
}

// Describes the application in memory: image 0 and object 0 are the disc, image 1 and object 1 the
// ring. The placement order matters, since the backdrops have to fill the start of levelObjects
// before the discs are added.
writer::AppDesc crowd() {
    writer::AppDesc d;
    d.header->frameRate = 60;
    d.images = {disc(0, 32, false), disc(1, 64, true)};

    writer::ObjectInfoDesc actor;
    actor.handle = 0;
    actor.type = 2;
    writer::ObjectCommonDesc common;
    common.animations = {{0, {{0, 0, 0, 0, 0, {0}}}}};
    actor.properties = writer::objectCommonRecord(common, false);
    writer::ObjectInfoDesc ring;
    ring.handle = 1;
    ring.type = 1;
    writer::BackdropDesc b;
    b.obstacleType = 1; // solid
    // Matches the 64-pixel size of image 1, so the backdrop's box and its picture cover the same
    // area.
    b.width = b.height = 64;
    b.image = 1;
    ring.properties = writer::backdropRecord(b);
    d.objects = {actor, ring};

    d.frames.resize(1);
    writer::FrameDesc& f = d.frames[0];
    f.header->width = kLevel;
    f.header->height = kLevel;
    f.virtualRect = writer::RectDesc{0, 0, kLevel, kLevel};
    writer::EventBlockDesc events;
    // Ten more than the discs placed, so the whole crowd fits under the frame's object limit.
    events.maxObjects = kObjects + 10;
    f.eventBlock = writer::writeEventBlock(events, false);

    // The handle is the list's size before the push, so backdrops get 0 to 2499 and the discs
    // below carry on from 2500.
    for (int gy = 0; gy < kBackdropGrid; ++gy)
        for (int gx = 0; gx < kBackdropGrid; ++gx)
            f.levelObjects.push_back({static_cast<int>(f.levelObjects.size()), 1, gx * 128, gy * 128, 0, 0, 0});
    writer::LayerDesc layer;
    // Read before the discs are appended, so the count is 50 * 50 = 2500. Moved below the next
    // loop it would take in the discs as well.
    layer.backdropCount = static_cast<int32_t>(f.levelObjects.size());
    f.layers = {layer};
    // The fixed seed gives the same crowd in each run, so hit counts can be compared between runs.
    // Braced initialisers are evaluated left to right, which fixes x as the first draw of a pair
    // and y as the second.
    std::mt19937 random(7);
    for (int i = 0; i < kObjects; ++i)
        f.levelObjects.push_back({static_cast<int>(f.levelObjects.size()), 0,
                                  static_cast<int32_t>(random() % kLevel), static_cast<int32_t>(random() % kLevel),
                                  0, 0, 0});
    return d;
}

// The crowd's frame, started and past its first loop.
struct Crowd {
    // Declaration order matters here: app is given the addresses of data and host, so it comes
    // after both and is destroyed before them.
    host::HeadlessHost host;
    std::vector<uint8_t> bytes = writer::writeApplication(crowd());
    ByteArray data{bytes};
    std::unique_ptr<CRunApp> app;
    // Plain pointers taken from the run's object list, with no ownership. They are collected once,
    // and the passes below do not step the host afterwards, so the crowd stays as it was.
    std::vector<CObject*> objects;

    Crowd() {
        app = std::make_unique<CRunApp>(&data, &host, std::vector<std::pair<std::u16string, std::u16string>>{},
                                        u"");
        app->load();
        app->startApplication();
        host.step();
        // The list is indexed by slot and can hold null entries, which are skipped.
        for (CObject* o : app->run->rhObjectList)
            if (o != nullptr) {
                // Marks the object as one that others can collide with. The all-pairs pass would
                // otherwise have no reason to report the discs.
                o->ros->rsFlags |= CRSpr::RSFLAG_RAMBO;
                objects.push_back(o);
            }
    }
    // Switches the whole crowd between box and mask tests. The flag stays on the objects until the
    // next call, so a pass is measured in whatever mode was set last.
    void byBox(bool box) {
        for (CObject* o : objects)
            if (box)
                o->ros->rsFlags |= CRSpr::RSFLAG_COLBOX;
            else
                o->ros->rsFlags &= ~CRSpr::RSFLAG_COLBOX;
    }
    // Hits of one pass, so the work cannot be dropped.
    int againstObjects() {
        // Counts objects that touch at least one other, not pairs: a disc overlapping three others
        // adds 1. The total can therefore not exceed kObjects.
        int hits = 0;
        CRun& run = *app->run;
        for (CObject* o : objects) {
            const CRCom& rc = *o->roc;
            if (run.objectAllCol_IXY(o, rc.rcImage, rc.rcAngle, rc.rcScaleX, rc.rcScaleY, o->hoX, o->hoY,
                                     nullptr))
                ++hits;
        }
        return hits;
    }
    int againstBackdrops() {
        int hits = 0;
        CRun& run = *app->run;
        for (CObject* o : objects) {
            const CRCom& rc = *o->roc;
            // The object is tested where it stands, with its current image, angle and scale, so
            // repeated passes do the same work.
            hits += run.colMask_TestObject_IXY(o, rc.rcImage, rc.rcAngle, rc.rcScaleX, rc.rcScaleY, o->hoX, o->hoY,
                                               0, CRun::CM_TEST_OBSTACLE);
        }
        return hits;
    }
};

// Built on the first call and then shared by the four benchmarks. Callers fetch it before starting
// their clock, so the construction is not timed, but the box or mask mode left by one benchmark is
// still set when the next begins.
Crowd& crowdOnce() {
    static Crowd c;
    return c;
}

// Seconds per pass of pass, by box or by mask, over a few passes.
template <class Pass> double secondsPerPass(Crowd& c, bool box, Pass pass, int passes) {
    // Set before the clock starts, so the loop over 10,000 flags is not part of the result.
    c.byBox(box);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < passes; ++i)
        benchmark::DoNotOptimize(pass(c));
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / passes;
}

template <class Pass> void runPass(benchmark::State& state, bool box, Pass pass) {
    Crowd& c = crowdOnce();
    // The box-only pass of the same tests, timed here, in this run.
    const double boxSeconds = secondsPerPass(c, true, pass, 2);
    // The baseline above left the crowd in box mode. Without this call the mask benchmarks would
    // time boxes too and report a ratio near 1.
    c.byBox(box);
    int hits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        hits = pass(c);
        benchmark::DoNotOptimize(hits);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double seconds = elapsed.count() / static_cast<double>(state.iterations());
    // A pass of 30 ms over a box pass of 10 ms reports 3. The two box benchmarks measure the same
    // work twice, so their value should lie near 1 and shows the noise of the run.
    state.counters["vs_box"] = seconds / boxSeconds;
    // The count of the last iteration, not a sum. Nothing moves between passes, so one pass stands
    // for the rest.
    state.counters["hits"] = hits;
}

void BM_CollideObjectsByMask(benchmark::State& state) {
    runPass(state, false, [](Crowd& c) { return c.againstObjects(); });
}
void BM_CollideObjectsByBox(benchmark::State& state) {
    runPass(state, true, [](Crowd& c) { return c.againstObjects(); });
}
void BM_CollideBackdropsByMask(benchmark::State& state) {
    runPass(state, false, [](Crowd& c) { return c.againstBackdrops(); });
}
void BM_CollideBackdropsByBox(benchmark::State& state) {
    runPass(state, true, [](Crowd& c) { return c.againstBackdrops(); });
}

// A fixed iteration count spares the library its search for one, which would call runPass, and
// with it the baseline, several times over.
BENCHMARK(BM_CollideObjectsByBox)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CollideObjectsByMask)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CollideBackdropsByBox)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CollideBackdropsByMask)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
