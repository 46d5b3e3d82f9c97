#include "RunLoop/CollisionGrid.h"

#include <algorithm>
#include <cmath>

#include "Banks/CImage.h"
#include "Banks/CImageBank.h"
#include "OI/COI.h"
#include "Objects/CObject.h"
#include "Services/Int32.h"
#include "Services/Prefetch.h"
#include "Sprites/CMask.h"
#include "Sprites/CRSpr.h"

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
    if (list.empty() || list.back().slot < entry.slot)
        list.push_back(entry);
    else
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

CollisionGrid::CollisionGrid() {
    forgetKeptMasks();
}

void CollisionGrid::reset(int levelWidth, int levelHeight, int maxSlots, CImageBank* bank) {
    levelWidth_ = std::max(levelWidth, 1);
    levelHeight_ = std::max(levelHeight, 1);
    resizeCells(6);
    big_.clear();
    const size_t slots = static_cast<size_t>(std::max(maxSlots, 0));
    records_.assign(slots, Record{});
    held_.assign(slots, Held{});
    dirty_.clear();
    bank_ = bank;
    bankDrops_ = bank != nullptr ? bank->drops : 0;
    forgetKeptMasks();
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

namespace {

// The pixels of a side that it can share with another: [from, to - 1] for
// a side the right way round, [to, from] for one turned inside out, which
// still overlaps a side that spans it.
int64_t spanLength(int from, int to) {
    return to > from ? int64_t{to} - from : int64_t{from} - to + 1;
}

bool sameSpans(const ObjectBox& a, const ObjectBox& b) {
    return spanLength(a.left, a.right) == spanLength(b.left, b.right) &&
           spanLength(a.top, a.bottom) == spanLength(b.top, b.bottom);
}

// The cells [first, last] of a side's pixels, starting reach - 1 pixels
// before them. Clamping to the edge cells keeps every overlap, whatever the
// coordinates.
void cellSpan(int from, int to, int64_t reach, int shift, int count, int& first, int& last) {
    const int64_t lo = to > from ? from : to;
    const int64_t hi = to > from ? int64_t{to} - 1 : from;
    first = static_cast<int>(std::clamp<int64_t>((lo - reach + 1) >> shift, 0, count - 1));
    last = static_cast<int>(std::clamp<int64_t>(hi >> shift, 0, count - 1));
}

} // namespace

void CollisionGrid::cellsOf(const Box& b, int& x1, int& y1, int& x2, int& y2) const {
    cellSpan(b.left, b.right, 1, shift_, cols_, x1, x2);
    cellSpan(b.top, b.bottom, 1, shift_, rows_, y1, y2);
}

// A member sits in the cell of its span's first pixels only; one that
// shares a pixel with b starts at most its own length before b's span.
void CollisionGrid::searchedCells(const Box& b, int& x1, int& y1, int& x2, int& y2) const {
    cellSpan(b.left, b.right, reachX_, shift_, cols_, x1, x2);
    cellSpan(b.top, b.bottom, reachY_, shift_, rows_, y1, y2);
}

void CollisionGrid::forgetKeptMasks() {
    kept_.clear();
    noMask_.index = 1;
    keptList_.assign({nullptr, &noMask_});
}

const CollisionGrid::KeptMask* CollisionGrid::pictureMask(int image) {
    // A kept mask is a picture's the bank held and has not dropped since.
    const size_t index = static_cast<size_t>(image);
    if (index < kept_.size() && kept_[index]) return kept_[index].get();
    CImage* img = bank_ != nullptr ? bank_->getImageFromHandle(image) : nullptr;
    if (img == nullptr) return &noMask_;
    // A handle the bank holds is below its count.
    if (index >= kept_.size()) kept_.resize(index + 1);
    auto kept = std::make_unique<KeptMask>();
    const CMask* mask = img->getMask(CMask::GCMF_OBSTACLE, 0, 1, 1);
    kept->mask = mask;
    if (mask != nullptr) {
        kept->width = mask->width;
        kept->height = mask->height;
        kept->words = mask->lineWidth <= 8;
    }
    if (kept->words && kept->height > 0) {
        kept->rows.assign(static_cast<size_t>(kept->height), 0);
        for (size_t y = 0; y < kept->rows.size(); ++y)
            for (int i = 0; i < mask->lineWidth; ++i)
                kept->rows[y] |= static_cast<uint64_t>(mask->mask[y * static_cast<size_t>(mask->lineWidth) +
                                                                  static_cast<size_t>(i)])
                                 << (56 - 8 * i);
    }
    // Past the list's reach a mask is looked up by each test instead.
    if (keptList_.size() < 0x7FFF) {
        kept->index = static_cast<int16_t>(keptList_.size());
        keptList_.push_back(kept.get());
    }
    kept_[index] = std::move(kept);
    return kept_[index].get();
}

const CollisionGrid::KeptMask* CollisionGrid::keptMask(int image) {
    forgetDroppedMasks();
    return pictureMask(image);
}

bool CollisionGrid::KeptMask::meet(const KeptMask& p, int pLeft, int pTop, const KeptMask& q, int qLeft,
                                   int qTop) {
    if (p.width <= 0 || p.height <= 0 || q.width <= 0 || q.height <= 0) return false;
    // A is the mask further left, B the other.
    const bool pFirst = pLeft <= qLeft;
    const KeptMask& a = pFirst ? p : q;
    const KeptMask& b = pFirst ? q : p;
    const int64_t aTop = pFirst ? pTop : qTop, bTop = pFirst ? qTop : pTop;
    const int64_t dx = pFirst ? int64_t{qLeft} - pLeft : int64_t{pLeft} - qLeft;
    if (dx >= a.width) return false;
    const int64_t y0 = std::max(aTop, bTop), y1 = std::min(aTop + a.height, bTop + b.height);
    for (int64_t y = y0; y < y1; ++y)
        if (((a.rows[static_cast<size_t>(y - aTop)] << dx) & b.rows[static_cast<size_t>(y - bTop)]) != 0)
            return true;
    return false;
}

void CollisionGrid::read(int slot) {
    Record& r = records_[static_cast<size_t>(slot)];
    const Held& h = held_[static_cast<size_t>(slot)];
    const CObject& o = *h.object;
    Entry& e = r.entry;
    e.slot = slot;
    e.box = o.saturatedBox();
    e.active = o.hoType == COI::OBJ_SPR;
    // An object out of collisions, an active without its sprite component
    // or whose flag is off, is never collided with; every other is, actives
    // by their layer and mask, the other kinds by their box.
    r.member = (o.hoFlags & CObject::HOF_NOCOLLISION) == 0 &&
               (!e.active || (h.sprite && (o.ros->rsFlags & CRSpr::RSFLAG_RAMBO) != 0));
    e.layer = h.spriteLayer;
    e.boxed = !h.fine;
    r.com = o.roc.get();
    const CRCom* com = r.com;
    if (!r.member || e.boxed || com == nullptr || com->rcAngle != 0 || com->rcScaleX != 1 || com->rcScaleY != 1) {
        e.kept = 0;
        r.maskPicture = kNoPicture;
    } else if (r.maskPicture != com->rcImage) {
        r.maskPicture = com->rcImage;
        e.kept = pictureMask(r.maskPicture)->index;
    }
    e.words = e.kept != 0 && keptOf(e)->words;
}

void CollisionGrid::place(int slot) {
    Record& r = records_[static_cast<size_t>(slot)];
    r.placed = r.member;
    if (!r.placed) return;
    int x2, y2;
    cellsOf(r.entry.box, r.cellX, r.cellY, x2, y2);
    ++members_;
    sideSum_ += countedSides(r.entry.box);
    membersChanged_ = true;
    const int64_t spanX = spanLength(r.entry.box.left, r.entry.box.right);
    const int64_t spanY = spanLength(r.entry.box.top, r.entry.box.bottom);
    const int64_t most = int64_t{kMaxObjectSpan} << shift_;
    r.big = spanX > most || spanY > most;
    if (r.big) {
        insertSorted(big_, r.entry);
        return;
    }
    reachX_ = std::max(reachX_, spanX);
    reachY_ = std::max(reachY_, spanY);
    insertSorted(cells_[static_cast<size_t>(r.cellY * cols_ + r.cellX)], r.entry);
}

// Takes the slot out of the cell its record names, with the box it was
// placed by still in the record.
void CollisionGrid::unplace(int slot) {
    Record& r = records_[static_cast<size_t>(slot)];
    if (!r.placed) return;
    r.placed = false;
    --members_;
    sideSum_ -= countedSides(r.entry.box);
    membersChanged_ = true;
    if (r.big) {
        eraseSorted(big_, slot);
        return;
    }
    eraseSorted(cells_[static_cast<size_t>(r.cellY * cols_ + r.cellX)], slot);
}

void CollisionGrid::add(CObject& o) {
    const int slot = o.hoNumber;
    if (o.hoGridPlace.grid != nullptr || slot < 0 || static_cast<size_t>(slot) >= records_.size() ||
        held_[static_cast<size_t>(slot)].object != nullptr)
        return;
    o.hoGridPlace = GridPlace{};
    o.hoGridPlace.grid = this;
    // Its kind, layers and sprite are made before the grid takes it, and
    // stay.
    held_[static_cast<size_t>(slot)] = Held::of(o);
    read(slot);
    place(slot);
    ++count_;
}

void CollisionGrid::remove(CObject& o) {
    if (o.hoGridPlace.grid != this) return;
    const int slot = o.hoNumber;
    unplace(slot);
    held_[static_cast<size_t>(slot)] = Held{};
    o.hoGridPlace = GridPlace{};
    --count_;
}

bool CollisionGrid::maskTested(const CObject& o) {
    return o.hoType == COI::OBJ_SPR && o.ros && (o.ros->rsFlags & CRSpr::RSFLAG_COLBOX) == 0;
}

CollisionGrid::Held CollisionGrid::Held::of(CObject& o) {
    const bool sprite = o.hoType == COI::OBJ_SPR && o.ros;
    return {&o, o.hoLayer, sprite ? o.ros->rsLayer : 0, sprite, maskTested(o)};
}

const CollisionGrid::Held* CollisionGrid::held(const CObject& o) const {
    const size_t slot = static_cast<size_t>(o.hoNumber);
    return slot < held_.size() && held_[slot].object == &o ? &held_[slot] : nullptr;
}

void CollisionGrid::changed(CObject& o) {
    GridPlace& p = o.hoGridPlace;
    if (p.grid != this || p.listed == reads_) return;
    p.listed = reads_;
    dirty_.push_back(o.hoNumber);
    // Objects made and killed between searches leave stale slots; binning
    // early keeps the list within the objects held.
    if (dirty_.size() > 2 * static_cast<size_t>(count_) + 64) sync();
}

void CollisionGrid::forgetDroppedMasks() {
    if (bank_ == nullptr || bank_->drops == bankDrops_) return;
    bankDrops_ = bank_->drops;
    forgetKeptMasks();
    for (size_t slot = 0; slot < records_.size(); ++slot) {
        records_[slot].maskPicture = kNoPicture;
        if (held_[slot].object != nullptr) dirty_.push_back(static_cast<int>(slot));
    }
}

void CollisionGrid::sync() {
    forgetDroppedMasks();
    // Reading a slot again is harmless: one listed twice, or whose object
    // left and another came, is read as it stands.
    if (!dirty_.empty()) ++reads_;
    // When most objects changed (a swarm that moves), reading them and laying
    // every cell again in slot order costs less than moving their copies.
    if (dirty_.size() * 2 > static_cast<size_t>(count_)) {
        // Each object is asked for well before it is read: its header
        // first, then the components the header names.
        constexpr size_t kHeaderAhead = 8, kPartsAhead = 4;
        auto objectAt = [this](size_t i) { return held_[static_cast<size_t>(dirty_[i])].object; };
        for (size_t i = 0; i < dirty_.size(); ++i) {
            if (i + kHeaderAhead < dirty_.size())
                if (const CObject* o = objectAt(i + kHeaderAhead)) {
                    prefetchBytes(&o->ros, 1);
                    prefetchBytes(&o->hoFlags, 1);
                    prefetchBytes(&o->hoImgHeight, 1);
                }
            if (i + kPartsAhead < dirty_.size())
                if (const CObject* o = objectAt(i + kPartsAhead)) {
                    prefetchBytes(o->ros.get(), 1);
                    prefetchBytes(o->roc.get(), 1);
                }
            if (objectAt(i) != nullptr) read(dirty_[i]);
        }
        dirty_.clear();
        layCells(shift_);
        fitCells();
        return;
    }
    for (const int slot : dirty_) {
        if (held_[static_cast<size_t>(slot)].object == nullptr) continue;
        Record& r = records_[static_cast<size_t>(slot)];
        const Record before = r;
        read(slot);
        int x1, y1, x2, y2;
        cellsOf(r.entry.box, x1, y1, x2, y2);
        if (r.member == r.placed && x1 == r.cellX && y1 == r.cellY && sameSpans(r.entry.box, before.entry.box)) {
            if (!r.member) continue;
            // Same cell and length: its copy takes the new box.
            sideSum_ += countedSides(r.entry.box) - countedSides(before.entry.box);
            membersChanged_ = true;
            updateSorted(r.big ? big_ : cells_[static_cast<size_t>(y1 * cols_ + x1)], r.entry);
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
    if (!membersChanged_ || members_ == 0) return;
    membersChanged_ = false;
    const double mean = static_cast<double>(sideSum_) / (2.0 * members_);
    const double ideal = std::log2(std::max(mean, 1.0));
    if (std::abs(ideal - shift_) <= 0.75) return;
    const int shift = fittedShift(static_cast<int>(std::lround(ideal)));
    // The level keeps the cells as they are.
    if (shift == shift_) return;
    layCells(shift);
}

void CollisionGrid::layCells(int shift) {
    if (fittedShift(shift) == shift_) {
        for (std::vector<Entry>& cell : cells_)
            cell.clear();
    } else {
        resizeCells(shift);
    }
    big_.clear();
    members_ = 0;
    sideSum_ = 0;
    reachX_ = reachY_ = 1;
    for (size_t slot = 0; slot < records_.size(); ++slot)
        if (held_[slot].object != nullptr) place(static_cast<int>(slot));
}

bool CollisionGrid::near(const Box& b, bool byLayer, int layer, const KeptMask* searching) {
    found_ = 0;
    sync();
    int x1, y1, x2, y2;
    searchedCells(b, x1, y1, x2, y2);
    if ((x2 - x1 + 1) * (y2 - y1 + 1) > kMaxSearchCells) return false;
    // Without branches: a cell's entries pass or fail about as often as
    // not, which no guess follows.
    auto wanted = [&](const Entry& e) {
        return (b.left < e.box.right) & (b.right > e.box.left) & (b.top < e.box.bottom) &
               (b.bottom > e.box.top) & (!byLayer | !e.active | (e.layer == layer));
    };

    // The cells' entries are asked for together, so that their reads wait
    // once.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            prefetchBytes(cells_[static_cast<size_t>(y * cols_ + x)].data(), 1);
    // Every member is in one cell or on big_.
    if (met_.size() < static_cast<size_t>(members_)) met_.resize(static_cast<size_t>(members_));
    const Entry** met = met_.data();
    // The finds of each cell in a run of their own.
    size_t n = 0;
    int runs = 0;
    for (const Entry& e : big_) {
        met[n] = &e;
        n += wanted(e);
    }
    runs += n != 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            const size_t before = n;
            for (const Entry& e : cells_[static_cast<size_t>(y * cols_ + x)]) {
                met[n] = &e;
                n += wanted(e);
            }
            runs += n != before;
        }

    const bool judging = searching != nullptr && searching->words;
    judged_ = judging;
    if (judging) {
        size_t hits = 0;
        for (size_t i = 0; i < n; ++i) {
            const Entry* e = met[i];
            met[hits] = e;
            hits += !e->words || KeptMask::meet(*searching, b.left, b.top, *keptOf(*e), e->box.left, e->box.top);
        }
        n = hits;
    }
    if (runs > 1) {
        auto bySlot = [](const Entry* a, const Entry* c) { return a->slot < c->slot; };
        // A few short runs: each find moves past the few before it.
        if (n <= 32) {
            for (size_t i = 1; i < n; ++i) {
                const Entry* e = met[i];
                size_t j = i;
                for (; j > 0 && bySlot(e, met[j - 1]); --j)
                    met[j] = met[j - 1];
                met[j] = e;
            }
        } else {
            std::sort(met, met + n, bySlot);
        }
    }
    found_ = n;
    return true;
}
