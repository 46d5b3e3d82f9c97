// Vector drawing: a shape holds a list of drawing commands in its own
// coordinates. Commands only accumulate until clear(), which lets a renderer
// cache the rasterised result per version.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "Host/Display.h"

namespace host {

class Bitmap;

struct FillRectCmd {
    double x, y, width, height;
    Fill fill;
};
struct FillEllipseCmd {
    double x, y, width, height;  // bounding box
    Fill fill;
};
struct LineCmd {
    double x1, y1, x2, y2;
    double thickness;
    Fill stroke;
};

// The outline that a gradient or bitmap fill paints.
enum class FillShape { Rect, Ellipse };

// A two-colour linear gradient over a box: rgb1 at the box's left edge and
// rgb2 at its right edge, or top to bottom when vertical (the box turned by
// a quarter turn); beyond its ends the end colours continue. A box without
// length along the gradient paints rgb2.
struct Gradient {
    uint32_t rgb1 = 0, rgb2 = 0;
    double alpha = 1.0;
    double boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;
    bool vertical = false;
};
struct GradientFillCmd {
    double x, y, width, height;
    Gradient gradient;
    FillShape shape;
};
// A bitmap repeated in both directions, one copy's top-left corner at
// (originX, originY). The bitmap is not owned and must outlive the command.
struct BitmapFillCmd {
    double x, y, width, height;
    const Bitmap* bitmap;
    double originX, originY;
    double alpha;
    FillShape shape;
};
using DrawCommand = std::variant<FillRectCmd, FillEllipseCmd, LineCmd, GradientFillCmd, BitmapFillCmd>;

class Graphics {
public:
    Graphics() = default;
    // A copy starts a history of its own, so it gets its own id.
    Graphics(const Graphics& other) : commands_(other.commands_), version_(other.version_) {}
    Graphics& operator=(const Graphics& other) {
        if (this != &other) {
            commands_ = other.commands_;
            version_ = other.version_;
            id_ = nextUniqueId();
        }
        return *this;
    }

    void clear() { commands_.clear(); ++version_; }
    void fillRect(double x, double y, double w, double h, uint32_t rgb, double alpha = 1.0) {
        push(FillRectCmd{x, y, w, h, {rgb, alpha}});
    }
    void fillEllipse(double x, double y, double w, double h, uint32_t rgb, double alpha = 1.0) {
        push(FillEllipseCmd{x, y, w, h, {rgb, alpha}});
    }
    void line(double x1, double y1, double x2, double y2, double thickness, uint32_t rgb, double alpha = 1.0) {
        push(LineCmd{x1, y1, x2, y2, thickness, {rgb, alpha}});
    }
    void fillGradient(double x, double y, double w, double h, const Gradient& gradient,
                      FillShape shape = FillShape::Rect) {
        push(GradientFillCmd{x, y, w, h, gradient, shape});
    }
    void fillBitmap(double x, double y, double w, double h, const Bitmap* bitmap, double originX = 0,
                    double originY = 0, double alpha = 1.0, FillShape shape = FillShape::Rect) {
        push(BitmapFillCmd{x, y, w, h, bitmap, originX, originY, alpha, shape});
    }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    uint64_t version() const { return version_; }
    // Unique among all Graphics made in this run.
    uint64_t id() const { return id_; }

private:
    void push(DrawCommand c) { commands_.push_back(c); ++version_; }
    std::vector<DrawCommand> commands_;
    uint64_t version_ = 0;
    uint64_t id_ = nextUniqueId();
};

class Shape : public DisplayObject {
public:
    Shape() : DisplayObject(Kind::Shape) {}
    Graphics graphics;
};

}  // namespace host
