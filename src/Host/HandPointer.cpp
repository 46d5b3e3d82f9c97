/*
 * Chooses between the hand and the arrow by testing a point against the display tree. The point is
 * carried down from parent to child, turned into each node's own coordinates on the way. One walk
 * looks for a node with the hand flag, and a second, below that node, asks whether anything is
 * drawn at the point. The pointer object remembers the last shape so that it can report changes
 * alone.
 */
#include "Host/HandPointer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <variant>

#include "Host/Bitmap.h"
#include "Host/DrawRules.h"
#include "Host/Shape.h"
#include "Host/TextField.h"

namespace host {

namespace {

struct Point {
    double x, y;
};

// The range is half-open, so touching rectangles never both claim their shared edge. Ordering the
// ends lets negative sizes work: from 10 with width -4 covers 6 up to but not including 10.
bool within(double v, double from, double to) {
    return std::min(from, to) <= v && v < std::max(from, to);
}

// A point of the parent's coordinates in the node's own; none when the node
// is hidden, cannot be drawn or clips the point away.
std::optional<Point> toLocal(const DisplayObject& node, Point p) {
    if (!node.visible || !finite(node.x, node.y, node.scaleX, node.scaleY, node.rotation)) return std::nullopt;
    if (node.scaleX == 0 || node.scaleY == 0) return std::nullopt;
    // The node's transform is undone in reverse: translation, then rotation, then scale.
    double x = p.x - node.x, y = p.y - node.y;
    if (node.rotation != 0) {
        const double a = node.rotation * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
        // This turns by the opposite angle. With rotation 90, an offset of (0, 10) becomes (10,
        // 0). The new x is held apart because the next line still needs the old one.
        const double turned = x * c + y * s;
        y = y * c - x * s;
        x = turned;
    }
    const Point local{x / node.scaleX, y / node.scaleY};
    if (const auto& c = node.clip; c && !(within(local.x, c->x, c->x + c->width) &&
                                         within(local.y, c->y, c->y + c->height)))
        return std::nullopt;
    return local;
}

// Tests bounding boxes, not outlines, so the corners around an ellipse count as inside. Commands
// that paint nothing never hold a point.
bool holds(const DrawCommand& command, Point p) {
    return std::visit(
        [p](const auto& c) {
            if (!drawable(c)) return false;
            if constexpr (std::is_same_v<std::decay_t<decltype(c)>, LineCmd>) {
                // The box grows by half the thickness on every side: a line from (0, 0) to (10, 0)
                // of thickness 4 holds x from -2 to 12 and y from -2 to 2. Without this a level
                // line would have an empty box.
                const double h = c.thickness / 2;
                return within(p.x, std::min(c.x1, c.x2) - h, std::max(c.x1, c.x2) + h) &&
                       within(p.y, std::min(c.y1, c.y2) - h, std::max(c.y1, c.y2) + h);
            } else {
                return within(p.x, c.x, c.x + c.width) && within(p.y, c.y, c.y + c.height);
            }
        },
        command);
}

// Whether the node draws at p, in its own coordinates.
bool covers(const DisplayObject& node, Point p) {
    // The point must already have passed toLocal for this node, which is where visibility and the
    // clip are checked; the container case does so for each child. A bitmap counts over its full
    // rectangle, whatever its pixels hold.
    switch (node.kind()) {
    case DisplayObject::Kind::Bitmap: {
        const Bitmap* b = static_cast<const BitmapNode&>(node).bitmap;
        return b != nullptr && within(p.x, 0, b->width()) && within(p.y, 0, b->height());
    }
    case DisplayObject::Kind::Text: {
        const auto& field = static_cast<const TextField&>(node);
        return finite(field.width, field.height) && field.width > 0 && field.height > 0 &&
               within(p.x, 0, field.width) && within(p.y, 0, field.height);
    }
    case DisplayObject::Kind::Shape: {
        const auto& commands = static_cast<const Shape&>(node).graphics.commands();
        return std::any_of(commands.begin(), commands.end(), [p](const DrawCommand& c) { return holds(c, p); });
    }
    case DisplayObject::Kind::Container:
        for (const DisplayObject* child : static_cast<const Container&>(node).children())
            if (auto q = toLocal(*child, p); q && covers(*child, *q)) return true;
        return false;
    }
    return false;
}

// Topmost first, so the walk stops at the first hand node the point is over.
bool overHand(const DisplayObject& node, Point p) {
    // A flagged node settles the answer for its whole subtree, so flags further down are not
    // looked at. If it misses, the caller goes on to the siblings behind it; a node without the
    // flag does not block those either.
    if (node.handCursor) return covers(node, p);
    if (node.kind() != DisplayObject::Kind::Container) return false;
    const auto& children = static_cast<const Container&>(node).children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto q = toLocal(**it, p); q && overHand(**it, *q)) return true;
    return false;
}

} // namespace

// The point is in the coordinates of root's parent, since root's own transform is undone as well.
bool overHandNode(const DisplayObject& root, double x, double y) {
    if (!HandCursorFlag::anySet()) return false;
    const auto p = toLocal(root, {x, y});
    return p && overHand(root, *p);
}

bool HandPointer::update(const DisplayObject& stage) {
    // With no stored position the shape is the arrow. The tree is tested afresh on each call, so a
    // node moving under a resting pointer can change the shape too.
    const PointerShape now =
        at_ && overHandNode(stage, at_->first, at_->second) ? PointerShape::Hand : PointerShape::Arrow;
    if (now == shape_) return false;
    shape_ = now;
    return true;
}

} // namespace host
