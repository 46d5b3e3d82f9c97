#include "RunLoop/CollisionGrid.h"

#include <algorithm>

#include "Objects/CObject.h"
#include "Services/Int32.h"

CollisionGrid::Box CollisionGrid::boxOf(const CObject& o, int x, int y) {
    const int left = int32::saturatingSub(x, o.hoImgXSpot);
    const int top = int32::saturatingSub(y, o.hoImgYSpot);
    return {left, top, int32::saturatingAdd(left, o.hoImgWidth), int32::saturatingAdd(top, o.hoImgHeight)};
}

void CollisionGrid::reset(int levelWidth, int levelHeight, int maxSlots) {
    auto cellsFor = [](int length) {
        return std::clamp((std::max(length, 1) - 1) / (1 << kShift) + 1, 1, kMaxCells);
    };
    cols_ = cellsFor(levelWidth);
    rows_ = cellsFor(levelHeight);
    cells_.assign(static_cast<size_t>(cols_ * rows_), {});
    big_.clear();
    const size_t slots = static_cast<size_t>(std::max(maxSlots, 0));
    held_.assign(slots, nullptr);
    boxes_.assign(slots, Box{});
    seen_.assign(slots, 0);
    dirty_.clear();
    stamp_ = 0;
    count_ = 0;
}

// The cells of the pixels a box can share with another: [left, right - 1]
// for a box the right way round, [right, left] for one turned inside out,
// which still overlaps a box that spans it. Clamping to the edge cells keeps
// every overlap, whatever the coordinates.
void CollisionGrid::cellsOf(const Box& b, int& x1, int& y1, int& x2, int& y2) const {
    auto span = [](int from, int to, int count, int& first, int& last) {
        const int lo = to > from ? from : to;
        const int hi = to > from ? to - 1 : from;
        first = std::clamp(lo >> kShift, 0, count - 1);
        last = std::clamp(hi >> kShift, 0, count - 1);
    };
    span(b.left, b.right, cols_, x1, x2);
    span(b.top, b.bottom, rows_, y1, y2);
}

void CollisionGrid::place(int slot) {
    GridPlace& p = held_[static_cast<size_t>(slot)]->hoGridPlace;
    cellsOf(boxes_[static_cast<size_t>(slot)], p.x1, p.y1, p.x2, p.y2);
    p.big = (p.x2 - p.x1 + 1) * (p.y2 - p.y1 + 1) > kMaxObjectCells;
    if (p.big) {
        big_.push_back(slot);
        return;
    }
    for (int y = p.y1; y <= p.y2; ++y)
        for (int x = p.x1; x <= p.x2; ++x)
            cells_[static_cast<size_t>(y * cols_ + x)].push_back(slot);
}

void CollisionGrid::unplace(int slot) {
    const GridPlace& p = held_[static_cast<size_t>(slot)]->hoGridPlace;
    auto drop = [slot](std::vector<int>& list) {
        const auto it = std::find(list.begin(), list.end(), slot);
        if (it == list.end()) return;
        *it = list.back();
        list.pop_back();
    };
    if (p.big) {
        drop(big_);
        return;
    }
    for (int y = p.y1; y <= p.y2; ++y)
        for (int x = p.x1; x <= p.x2; ++x)
            drop(cells_[static_cast<size_t>(y * cols_ + x)]);
}

void CollisionGrid::add(CObject& o) {
    const int slot = o.hoNumber;
    if (o.hoGridPlace.in || slot < 0 || static_cast<size_t>(slot) >= held_.size() ||
        held_[static_cast<size_t>(slot)] != nullptr)
        return;
    o.hoGridPlace = GridPlace{};
    o.hoGridPlace.in = true;
    held_[static_cast<size_t>(slot)] = &o;
    boxes_[static_cast<size_t>(slot)] = boxOf(o, o.hoX, o.hoY);
    seen_[static_cast<size_t>(slot)] = 0;
    place(slot);
    ++count_;
}

void CollisionGrid::remove(CObject& o) {
    if (!o.hoGridPlace.in) return;
    const int slot = o.hoNumber;
    unplace(slot);
    held_[static_cast<size_t>(slot)] = nullptr;
    // A slot left on the dirty list finds no object, or one not dirty.
    o.hoGridPlace = GridPlace{};
    --count_;
}

void CollisionGrid::changed(CObject& o) {
    GridPlace& p = o.hoGridPlace;
    if (!p.in || p.dirty) return;
    p.dirty = true;
    dirty_.push_back(o.hoNumber);
    // Objects made and killed between searches leave stale slots; binning
    // early keeps the list within the objects held.
    if (dirty_.size() > 2 * static_cast<size_t>(count_) + 64) sync();
}

void CollisionGrid::sync() {
    for (const int slot : dirty_) {
        CObject* o = held_[static_cast<size_t>(slot)];
        if (o == nullptr || !o->hoGridPlace.dirty) continue;
        GridPlace& p = o->hoGridPlace;
        p.dirty = false;
        Box& box = boxes_[static_cast<size_t>(slot)];
        box = boxOf(*o, o->hoX, o->hoY);
        int x1, y1, x2, y2;
        cellsOf(box, x1, y1, x2, y2);
        if (x1 == p.x1 && y1 == p.y1 && x2 == p.x2 && y2 == p.y2) continue;
        unplace(slot);
        place(slot);
    }
    dirty_.clear();
}

uint32_t CollisionGrid::nextStamp() {
    if (++stamp_ == 0) {
        // Once in four billion searches: forget every mark.
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    return stamp_;
}

bool CollisionGrid::near(const Box& b, std::vector<Near>& out) {
    out.clear();
    int x1, y1, x2, y2;
    cellsOf(b, x1, y1, x2, y2);
    if ((x2 - x1 + 1) * (y2 - y1 + 1) > kMaxSearchCells) return false;
    sync();
    const uint32_t stamp = nextStamp();
    found_.clear();
    auto meet = [&](int slot) {
        // An object over several of these cells is met once.
        uint32_t& seen = seen_[static_cast<size_t>(slot)];
        if (seen == stamp) return;
        seen = stamp;
        if (overlaps(b, boxes_[static_cast<size_t>(slot)])) found_.push_back(slot);
    };
    for (const int slot : big_)
        meet(slot);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            for (const int slot : cells_[static_cast<size_t>(y * cols_ + x)])
                meet(slot);
    std::sort(found_.begin(), found_.end());
    for (const int slot : found_)
        out.push_back({held_[static_cast<size_t>(slot)], boxes_[static_cast<size_t>(slot)]});
    return true;
}
