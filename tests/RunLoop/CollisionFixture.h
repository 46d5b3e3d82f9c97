// Bare objects parked in a played frame's slots for the scrolling and
// collision tests: a header with a box, and the components a test asks for.
#pragma once

#include <memory>
#include <vector>

#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

namespace collidetest {

class Parked {
public:
    explicit Parked(CRun& run) : run_(run) {}
    ~Parked() {
        for (size_t slot : slots_) {
            run_.rhObjectList[slot] = nullptr;
            --run_.rhNObjects;
        }
    }
    Parked(const Parked&) = delete;
    Parked& operator=(const Parked&) = delete;

    // A w x h box with its hot spot at its top-left corner.
    CObject& add(int type, int x, int y, int w, int h, int layer = 0) {
        auto o = std::make_unique<CObject>();
        o->hoType = type;
        o->hoX = x;
        o->hoY = y;
        o->hoImgWidth = w;
        o->hoImgHeight = h;
        o->hoLayer = layer;
        o->hoAdRunHeader = &run_;
        size_t slot = 0;
        while (run_.rhObjectList[slot] != nullptr)
            ++slot;
        o->hoNumber = static_cast<int>(slot);
        run_.rhObjectList[slot] = o.get();
        ++run_.rhNObjects;
        slots_.push_back(slot);
        objects_.push_back(std::move(o));
        return *objects_.back();
    }
    // An active object tested by box that takes part in object collisions.
    CObject& active(int x, int y, int w, int h, int layer = 0,
                    int spriteFlags = CRSpr::RSFLAG_RAMBO | CRSpr::RSFLAG_COLBOX) {
        CObject& o = add(2, x, y, w, h, layer);
        o.ros = std::make_unique<CRSpr>();
        o.ros->rsFlags = spriteFlags;
        o.ros->rsLayer = layer;
        o.roc = std::make_unique<CRCom>();
        return o;
    }

private:
    CRun& run_;
    std::vector<size_t> slots_;
    std::vector<std::unique_ptr<CObject>> objects_;
};

} // namespace collidetest
