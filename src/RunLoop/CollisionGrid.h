// A uniform grid over the collision boxes of a frame's objects, so that the
// overlap search looks at the objects near a box instead of at every object.
// Objects report the changes of their box and state bits (BoxField) and of
// their collision flag (CRSpr::setColFlag); the grid re-reads the changed
// ones before the next search, so its answers are never stale.
//
// Per slot the grid keeps a compact record of what the search filters on
// (box, layer, kind, flags), so a candidate is judged without reading its object;
// only the objects that others can collide with are in the cells, each in
// the cell of its box's first pixels, whose lists are kept in slot order. A
// search looks from as far before its box as the longest member reaches,
// tests the kept masks it can, and puts the few finds of its cells' runs in
// slot order. Cells follow the objects' mean size.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Objects/IBoxWatcher.h"
#include "Objects/ObjectBox.h"

class CImageBank;
class CMask;
class CObject;
class CRCom;

class CollisionGrid final : public IBoxWatcher {
public:
    using Box = ObjectBox;

    CollisionGrid();

    static bool overlaps(const Box& a, const Box& b) {
        return a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
    }

    // Empties the grid and sizes it for a level of objects in slots below
    // maxSlots, whose pictures are in bank (may be null). Called while it
    // holds no object (it does not touch the ones it held).
    void reset(int levelWidth, int levelHeight, int maxSlots, CImageBank* bank);
    // By the object's slot, hoNumber.
    void add(CObject& o);
    void remove(CObject& o);
    // Its box, its state bits or its collision flag changed.
    void changed(CObject& o) override;
    // The number of objects held.
    int size() const { return count_; }

    // A picture's unturned, unscaled mask as the grid keeps it; rows of at
    // most 64 pixels are also kept a word each (leftmost pixel in the top
    // bit), so that two such masks are tested without building words.
    struct KeptMask {
        const CMask* mask = nullptr;
        int width = 0, height = 0;
        bool words = false;
        // In the grid's list of kept masks.
        int16_t index = 0;
        std::vector<uint64_t> rows;
        // CMask::testMask without bands, for two masks with words at those
        // top-left corners.
        static bool meet(const KeptMask& p, int pLeft, int pTop, const KeptMask& q, int qLeft, int qTop);
    };
    // The kept mask of a picture of the bank (its mask null when it has
    // none); valid until the next search or change of the grid.
    const KeptMask* keptMask(int image);

    struct Near {
        CObject* object;
        // With maskKept, its current mask (null for none); otherwise its
        // common component (image, angle, scale) names it.
        const CMask* mask;
        const CRCom* com;
        Box box;
        // An active (tested by layer and, unless boxed, by mask); boxed:
        // it collides by its box only; judged: its mask met the searching
        // one already.
        bool active, boxed, maskKept, judged;
    };
    // Finds, in slot order, every held object that others can collide with
    // whose box overlaps b; with byLayer, actives on a layer other than
    // layer are left out. With a searching mask that has words, placed at
    // b's top-left corner, the finds whose kept masks have words too are
    // tested against it here: those it misses are left out, the others come
    // judged. Returns false, finding nothing, when b spans so many cells
    // that walking every object is the cheaper search.
    bool near(const Box& b, bool byLayer, int layer, const KeptMask* searching);
    // The finds of the last search, valid until the next search or change
    // of the grid; each made as it is asked for, so the fields a caller
    // does not read cost nothing.
    size_t found() const { return found_; }
    Near find(size_t i) const {
        const Entry& e = *met_[i];
        const KeptMask* kept = keptOf(e);
        return {held_[static_cast<size_t>(e.slot)].object, kept != nullptr ? kept->mask : nullptr,
                e.boxed || kept != nullptr ? nullptr : records_[static_cast<size_t>(e.slot)].com,
                e.box, e.active, e.boxed, kept != nullptr, judged_ && e.words};
    }

    // The side of a cell, in pixels.
    int cellSize() const { return 1 << shift_; }

    // An active whose sprite collides by its mask, not by its box.
    static bool maskTested(const CObject& o);
    // What the collision tests read of an object that is fixed when it is
    // made: its layer (hoLayer); whether it is an active with a sprite, and
    // the sprite's layer (0 without one); whether its mask is tested (its
    // sprite does not collide by its box).
    struct Held {
        CObject* object = nullptr;
        int layer = 0, spriteLayer = 0;
        bool sprite = false, fine = false;
        static Held of(CObject& o);
    };
    // The grid's copy for an object it holds (so the object's header and
    // sprite are left unread), null for any other.
    const Held* held(const CObject& o) const;
    Held fixedOf(CObject& o) const {
        const Held* h = held(o);
        return h != nullptr ? *h : Held::of(o);
    }

private:
    static constexpr int kMaxCells = 1 << 16;
    // Members longer than this many cells on a side are on the list every
    // search reads.
    static constexpr int kMaxObjectSpan = 4;
    static constexpr int kMaxSearchCells = 64;

    // What the search reads of an object, kept small; its cell holds a
    // copy, so a search reads its cells in a row.
    struct Entry {
        Box box;
        int slot;
        int layer;
        // An unturned, unscaled mask is its picture's own, kept by the grid
        // while the picture is: its index in keptList_. Any other (0) is
        // looked up by each test.
        int16_t kept;
        bool active, boxed;
        // Its kept mask has words.
        bool words;
    };
    struct Record {
        Entry entry;
        const CRCom* com = nullptr;
        // The picture whose mask the entry keeps; kNoPicture for none.
        int maskPicture = kNoPicture;
        // The cell it was placed in.
        int cellX = 0, cellY = 0;
        // Others can collide with it.
        bool member = false;
        // In the cells or, spanning too many, on big_.
        bool placed = false, big = false;
    };
    static constexpr int kNoPicture = -0x7FFFFFFF - 1;

    int fittedShift(int shift) const;
    const KeptMask* pictureMask(int image);
    // After the bank dropped pictures, every kept mask is looked up again.
    void forgetDroppedMasks();
    void forgetKeptMasks();
    const KeptMask* keptOf(const Entry& e) const { return keptList_[static_cast<size_t>(e.kept)]; }
    void resizeCells(int shift);
    // The cells of the pixels b can share with another box.
    void cellsOf(const Box& b, int& x1, int& y1, int& x2, int& y2) const;
    // The cells whose members a search for b must look at.
    void searchedCells(const Box& b, int& x1, int& y1, int& x2, int& y2) const;
    // Reads the object into its record.
    void read(int slot);
    void place(int slot);
    void unplace(int slot);
    void sync();
    // The shift that suits the members' mean size, with some slack so that
    // sizes near a boundary do not re-bin the grid back and forth.
    void fitCells();
    // Every held object placed again, in slot order, in cells of 2^shift
    // pixels (or the fitted size).
    void layCells(int shift);

    int levelWidth_ = 1, levelHeight_ = 1;
    int shift_ = 6;
    int cols_ = 1, rows_ = 1;
    // The longest sides of the members in cells since they were last laid,
    // in pixels.
    int64_t reachX_ = 1, reachY_ = 1;
    // The members in each cell, in slot order.
    std::vector<std::vector<Entry>> cells_ = std::vector<std::vector<Entry>>(1);
    // The members too large for cells, in slot order; every search reads them.
    std::vector<Entry> big_;
    std::vector<Record> records_;
    // By slot, apart from the records: the searches and the backdrop tests
    // read only these.
    std::vector<Held> held_;
    // Slots whose objects changed since the last search; a slot may be
    // listed twice, or after its object left.
    std::vector<int> dirty_;
    // Re-reads of the listed objects so far.
    uint64_t reads_ = 1;
    CImageBank* bank_ = nullptr;
    // The bank's drop count when the kept masks were looked up.
    uint32_t bankDrops_ = 0;
    // By picture handle; made on first use.
    std::vector<std::unique_ptr<KeptMask>> kept_;
    // For pictures the bank does not hold.
    KeptMask noMask_;
    // By index: none, then noMask_ and the kept masks in the order made.
    std::vector<const KeptMask*> keptList_;
    // A search's finds, cell by cell: each cell's run is in slot order;
    // then, its first found_, in slot order.
    std::vector<const Entry*> met_;
    size_t found_ = 0;
    // The last search tested the kept masks.
    bool judged_ = false;
    int count_ = 0;
    // Members and the sums of their sides, for the cells' size.
    int members_ = 0;
    int64_t sideSum_ = 0;
    // Since the cells' size was last weighed.
    bool membersChanged_ = false;
};
