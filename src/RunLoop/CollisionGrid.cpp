#include "RunLoop/CollisionGrid.h"

#include <algorithm>
#include <cmath>

#include "OI/COI.h"
#include "Objects/CObject.h"

namespace {

// Sides counted for the cells' size; a level-sized object does not make
// every cell as large.
constexpr int kMaxCountedSide = 1024;
constexpr int kMinShift = 3, kMaxShift = 12;

int countedSides(const CollisionGrid::Box& b) {
    auto side = [](int from, int to) {
        return static_cast<int>(std::clamp<int64_t>(std::abs(int64_t{to} - from), 1, kMaxCountedSide));
    };
    return side(b.left, b.right) + side(b.top, b.bottom);
}

template <typename E> auto findSlot(std::vector<E>& list, int slot) {
    return std::lower_bound(list.begin(), list.end(), slot, [](const E& e, int s) { return e.slot < s; });
}

template <typename E> void insertSorted(std::vector<E>& list, const E& entry) {
    list.insert(findSlot(list, entry.slot), entry);
}

template <typename E> void eraseSorted(std::vector<E>& list, int slot) {
    const auto it = findSlot(list, slot);
    if (it != list.end() && it->slot == slot) list.erase(it);
}

template <typename E> void updateSorted(std::vector<E>& list, const E& entry) {
    const auto it = findSlot(list, entry.slot);
    if (it != list.end() && it->slot == entry.slot) *it = entry;
}

} // namespace

void CollisionGrid::reset(int levelWidth, int levelHeight, int maxSlots) {
    levelWidth_ = std::max(levelWidth, 1);
    levelHeight_ = std::max(levelHeight, 1);
    resizeCells(6);
    big_.clear();
    const size_t slots = static_cast<size_t>(std::max(maxSlots, 0));
    records_.assign(slots, Record{});
    seen_.assign(slots, 0);
    dirty_.clear();
    stamp_ = 0;
    count_ = 0;
    members_ = 0;
    sideSum_ = 0;
}

namespace {

int cellsFor(int length, int shift) {
    return (length - 1) / (1 << shift) + 1;
}

} // namespace

// Cells of 2^shift pixels, or larger ones when the level would need too many.
int CollisionGrid::fittedShift(int shift) const {
    shift = std::clamp(shift, kMinShift, kMaxShift);
    while (shift < 30 && int64_t{cellsFor(levelWidth_, shift)} * cellsFor(levelHeight_, shift) > kMaxCells)
        ++shift;
    return shift;
}

// Empty cells of the fitted size.
void CollisionGrid::resizeCells(int shift) {
    shift_ = fittedShift(shift);
    cols_ = cellsFor(levelWidth_, shift_);
    rows_ = cellsFor(levelHeight_, shift_);
    cells_.assign(static_cast<size_t>(cols_) * static_cast<size_t>(rows_), {});
}

// The cells of the pixels a box can share with another: [left, right - 1]
// for a box the right way round, [right, left] for one turned inside out,
// which still overlaps a box that spans it. Clamping to the edge cells keeps
// every overlap, whatever the coordinates.
void CollisionGrid::cellsOf(const Box& b, int& x1, int& y1, int& x2, int& y2) const {
    const int shift = shift_;
    auto span = [shift](int from, int to, int count, int& first, int& last) {
        const int lo = to > from ? from : to;
        const int hi = to > from ? to - 1 : from;
        first = std::clamp(lo >> shift, 0, count - 1);
        last = std::clamp(hi >> shift, 0, count - 1);
    };
    span(b.left, b.right, cols_, x1, x2);
    span(b.top, b.bottom, rows_, y1, y2);
}

void CollisionGrid::read(int slot) {
    Record& r = records_[static_cast<size_t>(slot)];
    const CObject& o = *r.object;
    Entry& e = r.entry;
    e.slot = slot;
    e.box = o.saturatedBox();
    e.active = o.hoType == COI::OBJ_SPR;
    // An object out of collisions, an active without its sprite component
    // or whose flag is off, is never collided with; every other is, actives
    // by their layer and mask, the other kinds by their box.
    r.member = (o.hoFlags & CObject::HOF_NOCOLLISION) == 0 &&
               (!e.active || (o.ros && (o.ros->rsFlags & CRSpr::RSFLAG_RAMBO) != 0));
    e.layer = e.active && o.ros ? o.ros->rsLayer : 0;
    e.boxed = !e.active || !o.ros || (o.ros->rsFlags & CRSpr::RSFLAG_COLBOX) != 0;
    e.object = r.object;
    e.com = o.roc.get();
}

void CollisionGrid::place(int slot) {
    Record& r = records_[static_cast<size_t>(slot)];
    GridPlace& p = r.object->hoGridPlace;
    cellsOf(r.entry.box, p.x1, p.y1, p.x2, p.y2);
    p.member = r.member;
    if (!p.member) return;
    ++members_;
    sideSum_ += countedSides(r.entry.box);
    p.big = (p.x2 - p.x1 + 1) * (p.y2 - p.y1 + 1) > kMaxObjectCells;
    if (p.big) {
        insertSorted(big_, r.entry);
        return;
    }
    for (int y = p.y1; y <= p.y2; ++y)
        for (int x = p.x1; x <= p.x2; ++x)
            insertSorted(cells_[static_cast<size_t>(y * cols_ + x)], r.entry);
}

// Takes the slot out of the cells its object's place names, with the box it
// was placed by still in the record.
void CollisionGrid::unplace(int slot) {
    const Record& r = records_[static_cast<size_t>(slot)];
    GridPlace& p = r.object->hoGridPlace;
    if (!p.member) return;
    p.member = false;
    --members_;
    sideSum_ -= countedSides(r.entry.box);
    if (p.big) {
        eraseSorted(big_, slot);
        return;
    }
    for (int y = p.y1; y <= p.y2; ++y)
        for (int x = p.x1; x <= p.x2; ++x)
            eraseSorted(cells_[static_cast<size_t>(y * cols_ + x)], slot);
}

void CollisionGrid::add(CObject& o) {
    const int slot = o.hoNumber;
    if (o.hoGridPlace.in || slot < 0 || static_cast<size_t>(slot) >= records_.size() ||
        records_[static_cast<size_t>(slot)].object != nullptr)
        return;
    o.hoGridPlace = GridPlace{};
    o.hoGridPlace.in = true;
    records_[static_cast<size_t>(slot)].object = &o;
    seen_[static_cast<size_t>(slot)] = 0;
    read(slot);
    place(slot);
    ++count_;
}

void CollisionGrid::remove(CObject& o) {
    if (!o.hoGridPlace.in) return;
    const int slot = o.hoNumber;
    unplace(slot);
    records_[static_cast<size_t>(slot)].object = nullptr;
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
        Record& r = records_[static_cast<size_t>(slot)];
        CObject* o = r.object;
        if (o == nullptr || !o->hoGridPlace.dirty) continue;
        GridPlace& p = o->hoGridPlace;
        p.dirty = false;
        const Record before = r;
        read(slot);
        int x1, y1, x2, y2;
        cellsOf(r.entry.box, x1, y1, x2, y2);
        if (r.member == p.member && x1 == p.x1 && y1 == p.y1 && x2 == p.x2 && y2 == p.y2) {
            if (!r.member) continue;
            // Same cells: their copies take the new box.
            sideSum_ += countedSides(r.entry.box) - countedSides(before.entry.box);
            if (p.big) {
                updateSorted(big_, r.entry);
                continue;
            }
            for (int y = y1; y <= y2; ++y)
                for (int x = x1; x <= x2; ++x)
                    updateSorted(cells_[static_cast<size_t>(y * cols_ + x)], r.entry);
            continue;
        }
        const Record now = r;
        r = before;
        unplace(slot);
        r = now;
        place(slot);
    }
    dirty_.clear();
    fitCells();
}

void CollisionGrid::fitCells() {
    if (members_ == 0) return;
    const double mean = static_cast<double>(sideSum_) / (2.0 * members_);
    const double ideal = std::log2(std::max(mean, 1.0));
    if (std::abs(ideal - shift_) <= 0.75) return;
    const int shift = fittedShift(static_cast<int>(std::lround(ideal)));
    // The level keeps the cells as they are.
    if (shift == shift_) return;
    resizeCells(shift);
    big_.clear();
    members_ = 0;
    sideSum_ = 0;
    for (size_t slot = 0; slot < records_.size(); ++slot)
        if (records_[slot].object != nullptr) place(static_cast<int>(slot));
}

uint32_t CollisionGrid::nextStamp() {
    if (++stamp_ == 0) {
        // Once in four billion searches: forget every mark.
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    return stamp_;
}

bool CollisionGrid::near(const Box& b, bool byLayer, int layer, std::vector<Near>& out) {
    out.clear();
    sync();
    int x1, y1, x2, y2;
    cellsOf(b, x1, y1, x2, y2);
    if ((x2 - x1 + 1) * (y2 - y1 + 1) > kMaxSearchCells) return false;
    auto meet = [&](const Entry& e) {
        if (!overlaps(b, e.box)) return;
        if (byLayer && e.active && e.layer != layer) return;
        // Its mask is looked up next: the fetch starts now.
        if (!e.boxed && e.com != nullptr) __builtin_prefetch(e.com);
        out.push_back({e.object, e.com, e.box, e.active, e.boxed});
    };

    // The lists to read: each in slot order.
    const std::vector<Entry>* lists[kMaxMerged];
    int count = 0;
    bool wide = false;
    if (!big_.empty()) lists[count++] = &big_;
    for (int y = y1; y <= y2 && !wide; ++y)
        for (int x = x1; x <= x2; ++x) {
            const std::vector<Entry>& cell = cells_[static_cast<size_t>(y * cols_ + x)];
            if (cell.empty()) continue;
            if (count == kMaxMerged) {
                wide = true;
                break;
            }
            lists[count++] = &cell;
        }

    if (wide) {
        // Too many lists to merge: every slot met once, then sorted.
        const uint32_t stamp = nextStamp();
        found_.clear();
        auto mark = [&](const Entry& e) {
            uint32_t& seen = seen_[static_cast<size_t>(e.slot)];
            if (seen == stamp) return;
            seen = stamp;
            found_.push_back(e.slot);
        };
        for (const Entry& e : big_)
            mark(e);
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                for (const Entry& e : cells_[static_cast<size_t>(y * cols_ + x)])
                    mark(e);
        std::sort(found_.begin(), found_.end());
        for (const int slot : found_)
            meet(records_[static_cast<size_t>(slot)].entry);
        return true;
    }
    if (count == 1) {
        for (const Entry& e : *lists[0])
            meet(e);
        return true;
    }
    // A merge of the sorted lists; an object over several cells comes up in
    // each of them at once and is met once.
    const Entry* at[kMaxMerged];
    const Entry* end[kMaxMerged];
    for (int i = 0; i < count; ++i) {
        at[i] = lists[i]->data();
        end[i] = at[i] + lists[i]->size();
    }
    for (;;) {
        int lowest = -1;
        const Entry* first = nullptr;
        for (int i = 0; i < count; ++i)
            if (at[i] != end[i] && (lowest < 0 || at[i]->slot < lowest)) {
                lowest = at[i]->slot;
                first = at[i];
            }
        if (first == nullptr) break;
        meet(*first);
        for (int i = 0; i < count; ++i)
            if (at[i] != end[i] && at[i]->slot == lowest) ++at[i];
    }
    return true;
}
