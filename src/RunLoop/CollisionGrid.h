// A uniform grid over the collision boxes of a frame's objects, so that the
// overlap search looks at the objects near a box instead of at every object.
// Objects report their box changes (BoxField); the grid re-bins the changed
// ones before the next search, so its answers are never stale.
#pragma once

#include <cstdint>
#include <vector>

class CObject;

class CollisionGrid {
public:
    // Level coordinates; right and bottom are past the box.
    struct Box {
        int left, top, right, bottom;
    };

    // The object's box with its hot spot at (x, y).
    static Box boxOf(const CObject& o, int x, int y);
    static bool overlaps(const Box& a, const Box& b) {
        return a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
    }

    // Empties the grid and sizes its cells for a level of objects in slots
    // below maxSlots. Called while it holds no object (it does not touch the
    // ones it held).
    void reset(int levelWidth, int levelHeight, int maxSlots);
    // By the object's slot, hoNumber.
    void add(CObject& o);
    void remove(CObject& o);
    void changed(CObject& o);
    // The number of objects held.
    int size() const { return count_; }

    struct Near {
        CObject* object;
        Box box;
    };
    // Puts in out (emptied first), in slot order, every held object whose box
    // overlaps b, with that box. Returns false, leaving out empty, when b
    // spans so many cells that walking every object is the cheaper search.
    bool near(const Box& b, std::vector<Near>& out);

private:
    static constexpr int kShift = 6;
    static constexpr int kMaxCells = 256;
    static constexpr int kMaxObjectCells = 16;
    static constexpr int kMaxSearchCells = 64;

    void cellsOf(const Box& b, int& x1, int& y1, int& x2, int& y2) const;
    void place(int slot);
    void unplace(int slot);
    void sync();
    uint32_t nextStamp();

    int cols_ = 1, rows_ = 1;
    // Slots of the objects over each cell.
    std::vector<std::vector<int>> cells_ = std::vector<std::vector<int>>(1);
    // Slots of the objects too large for cells; every search reads them.
    std::vector<int> big_;
    // By slot: the object held, its box when last binned, the last search
    // that met it.
    std::vector<CObject*> held_;
    std::vector<Box> boxes_;
    std::vector<uint32_t> seen_;
    // Slots whose boxes changed since the last search.
    std::vector<int> dirty_;
    std::vector<int> found_;
    uint32_t stamp_ = 0;
    int count_ = 0;
};
