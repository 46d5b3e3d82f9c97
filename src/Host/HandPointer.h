// The pointer's shape over the display tree: a hand while the pointer is
// over a visible node that has handCursor set, the arrow elsewhere. The
// backends feed it the pointer and show what it finds.
#pragma once

#include <optional>
#include <utility>

#include "Host/Display.h"

namespace host {

enum class PointerShape { Arrow, Hand };

// Whether (x, y), in the coordinates root is placed in, falls within what a
// visible node with handCursor draws, root itself included. A node is hit
// by the boxes of its pictures, shapes and text fields, through every
// transform and clip above it; nothing on top hides a hand node, since the
// runtime's clicks reach an object under others too.
bool overHandNode(const DisplayObject& root, double x, double y);

class HandPointer {
public:
    // The pointer at (x, y) in stage pixels, or off the stage.
    void moveTo(int x, int y) { at_ = {x, y}; }
    void leave() { at_.reset(); }

    // Tests the pointer against the tree as it stands; true when the shape
    // changed, so a backend sets its cursor only then.
    bool update(const DisplayObject& stage);
    PointerShape shape() const { return shape_; }

private:
    std::optional<std::pair<int, int>> at_;
    PointerShape shape_ = PointerShape::Arrow;
};

} // namespace host
