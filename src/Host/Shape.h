// Vector drawing: a shape holds a list of drawing commands in its own
// coordinates. Commands only accumulate until clear(), which lets a renderer
// cache the rasterised result per version.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "Host/Display.h"

namespace host {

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
using DrawCommand = std::variant<FillRectCmd, FillEllipseCmd, LineCmd>;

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
