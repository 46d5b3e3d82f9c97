// The display tree the runtime draws into. Nodes are owned by whoever made
// them (a unique_ptr in the runtime record that lives as long as the item);
// containers only link to their children. A node removes itself from its
// parent when destroyed, so an owner never leaves a dangling link behind.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

class Container;

// A number no earlier call returned; renderers key their caches on it.
uint64_t nextUniqueId();

// 0xRRGGBB colour plus a separate alpha 0..1.
struct Fill {
    uint32_t rgb = 0;
    double alpha = 1.0;
};

struct ClipRect {
    double x = 0, y = 0, width = 0, height = 0;
};

enum class BlendMode { Normal, Add, Subtract, Layer };

// A node's hand-pointer flag. The nodes that have it set are counted, so
// the pointer's test skips its walk of a large tree while none has.
class HandCursorFlag {
public:
    HandCursorFlag() = default;
    HandCursorFlag(const HandCursorFlag&) = delete;
    HandCursorFlag& operator=(const HandCursorFlag&) = delete;
    ~HandCursorFlag() { *this = false; }
    HandCursorFlag& operator=(bool on) {
        if (on != on_) set_.fetch_add(on ? 1 : -1, std::memory_order_relaxed);
        on_ = on;
        return *this;
    }
    operator bool() const { return on_; }
    static bool anySet() { return set_.load(std::memory_order_relaxed) > 0; }

private:
    bool on_ = false;
    static inline std::atomic<int> set_{0};
};

// Per-channel multipliers and offsets (offsets in 0..255 units), applied to
// the node's rendered pixels before blending.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;
};

class DisplayObject {
public:
    enum class Kind { Container, Shape, Bitmap, Text };

    explicit DisplayObject(Kind kind) : kind_(kind) {}
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;
    virtual ~DisplayObject();

    Kind kind() const { return kind_; }
    Container* parent() const { return parent_; }
    // Detaches from the parent, if any.
    void removeFromParent();

    // Transform: scale, then rotation (degrees, clockwise on screen), then
    // translation to (x, y) in the parent's coordinates.
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double rotation = 0;
    double alpha = 1;
    bool visible = true;
    HandCursorFlag handCursor;
    // Clip in the node's own coordinates (before its transform).
    std::optional<ClipRect> clip;
    BlendMode blendMode = BlendMode::Normal;
    std::optional<ColorTransform> colorTransform;

private:
    friend class Container;
    Kind kind_;
    Container* parent_ = nullptr;
    // Where this node last stood among its parent's children; checked before use.
    size_t indexHint_ = 0;
};

class Container : public DisplayObject {
public:
    Container() : DisplayObject(Kind::Container) {}
    ~Container() override;

    // Adds at the top (last drawn). A child already elsewhere is moved here.
    void addChild(DisplayObject* child);
    // index is clamped to 0..numChildren().
    void addChildAt(DisplayObject* child, int index);
    void removeChild(DisplayObject* child);
    // Moves a child of this container to index (clamped); no-op for others.
    void setChildIndex(DisplayObject* child, int index);
    // -1 when not a child of this container.
    int getChildIndex(const DisplayObject* child) const;
    int numChildren() const { return static_cast<int>(children_.size() - holes_); }
    DisplayObject* childAt(int index) const;
    const std::vector<DisplayObject*>& children() const { return compacted(); }

private:
    // Removal leaves a hole that the next read of the list closes, so
    // tearing down a plane of n items costs O(n log n), not O(n^2); until
    // then a Fenwick tree over the holes answers a child's index.
    const std::vector<DisplayObject*>& compacted() const;
    size_t holesBefore(size_t position) const;

    mutable std::vector<DisplayObject*> children_;
    mutable size_t holes_ = 0;
    mutable std::vector<uint32_t> holeTree_;
};

}  // namespace host
