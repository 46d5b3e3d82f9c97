// A uniform grid over the collision boxes of a frame's objects, so that the
// overlap search looks at the objects near a box instead of at every object.
// Objects report the changes of their box and state bits (BoxField) and of
// their collision flag (CRSpr::setColFlag); the grid re-reads the changed
// ones before the next search, so its answers are never stale.
//
// Per slot the grid keeps a compact record of what the search filters on
// (box, layer, kind, flags), so a candidate is judged without reading its object;
// only the objects that others can collide with are in the cells, whose
// lists are kept in slot order and merged, so a search answers in slot order
// without sorting. Cells follow the objects' mean size.
#pragma once

#include <cstdint>
#include <vector>

#include "Objects/ObjectBox.h"

class CObject;
class CRCom;

class CollisionGrid {
public:
    using Box = ObjectBox;

    static bool overlaps(const Box& a, const Box& b) {
        return a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
    }

    // Empties the grid and sizes it for a level of objects in slots below
    // maxSlots. Called while it holds no object (it does not touch the ones
    // it held).
    void reset(int levelWidth, int levelHeight, int maxSlots);
    // By the object's slot, hoNumber.
    void add(CObject& o);
    void remove(CObject& o);
    // Its box, its state bits or its collision flag changed.
    void changed(CObject& o);
    // The number of objects held.
    int size() const { return count_; }

    struct Near {
        CObject* object;
        // Its common component (image, angle, scale), for its mask.
        const CRCom* com;
        Box box;
        // An active (tested by layer and, unless boxed, by mask); boxed:
        // it collides by its box only.
        bool active, boxed;
    };
    // Puts in out (emptied first), in slot order, every held object that
    // others can collide with whose box overlaps b, with that box; with
    // byLayer, actives on a layer other than layer are left out. Returns
    // false, leaving out empty, when b spans so many cells that walking
    // every object is the cheaper search.
    bool near(const Box& b, bool byLayer, int layer, std::vector<Near>& out);

    // The side of a cell, in pixels.
    int cellSize() const { return 1 << shift_; }

private:
    static constexpr int kMaxCells = 1 << 16;
    static constexpr int kMaxObjectCells = 16;
    static constexpr int kMaxSearchCells = 64;
    // Lists merged in a search; a search over more sorts what it met.
    static constexpr int kMaxMerged = 5;

    // What the search reads of an object; each cell holds a copy, so a
    // search reads its cells in a row.
    struct Entry {
        int slot;
        Box box;
        int layer;
        bool active, boxed;
        CObject* object;
        const CRCom* com;
    };
    struct Record {
        Entry entry;
        CObject* object = nullptr;
        // In the cells: others can collide with it.
        bool member = false;
    };

    int fittedShift(int shift) const;
    void resizeCells(int shift);
    void cellsOf(const Box& b, int& x1, int& y1, int& x2, int& y2) const;
    // Reads the object into its record.
    void read(int slot);
    void place(int slot);
    void unplace(int slot);
    void sync();
    // The shift that suits the members' mean size, with some slack so that
    // sizes near a boundary do not re-bin the grid back and forth.
    void fitCells();
    uint32_t nextStamp();

    int levelWidth_ = 1, levelHeight_ = 1;
    int shift_ = 6;
    int cols_ = 1, rows_ = 1;
    // The members over each cell, in slot order.
    std::vector<std::vector<Entry>> cells_ = std::vector<std::vector<Entry>>(1);
    // The members too large for cells, in slot order; every search reads them.
    std::vector<Entry> big_;
    std::vector<Record> records_;
    // The last search that met each slot, for searches too wide to merge.
    std::vector<uint32_t> seen_;
    // Slots whose objects changed since the last search.
    std::vector<int> dirty_;
    std::vector<int> found_;
    uint32_t stamp_ = 0;
    int count_ = 0;
    // Members and the sums of their sides, for the cells' size.
    int members_ = 0;
    int64_t sideSum_ = 0;
};
