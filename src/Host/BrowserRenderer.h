// Renderer of the display tree onto the page's canvas (Canvas 2D through
// BrowserJs.h). It walks the tree as the cairo renderer does, with the same
// draw rules; pictures go to the page once per version and stay there while
// they are drawn.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>

#include "Host/Display.h"
#include "Host/Shape.h"

namespace host {

class Bitmap;
class BitmapNode;
class TextField;

class BrowserRenderer {
public:
    BrowserRenderer() = default;
    ~BrowserRenderer();
    BrowserRenderer(const BrowserRenderer&) = delete;
    BrowserRenderer& operator=(const BrowserRenderer&) = delete;

    // Draws root and its subtree over opaque black.
    void render(const DisplayObject& root);

private:
    // An affine transform: x' = a x + c y + e, y' = b x + d y + f.
    struct Matrix {
        double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    };
    struct BitmapEntry {
        int key;
        uint64_t version;
        uint64_t lastUsed;
    };

    void drawNode(const DisplayObject& node, const Matrix& parent, double inheritedAlpha);
    void drawContent(const DisplayObject& node, const Matrix& m, double alpha);
    void drawContainer(const Container& container, const Matrix& m, double alpha);
    void drawCommands(std::span<const DrawCommand> commands, double alpha);
    void drawText(const TextField& field, double alpha);
    // The page's key for the bitmap's current pixels.
    int bitmapKey(const Bitmap& bitmap);
    void evict();
    static void setTransform(const Matrix& m);

    uint64_t frame_ = 0;
    int nextKey_ = 1;
    std::unordered_map<uint64_t, BitmapEntry> bitmaps_;
};

} // namespace host
