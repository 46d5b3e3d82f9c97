// One layer of a frame: its record from the frame data and, while the frame
// is shown, three display planes stacked in the application's main display
// container (backdrops, quick-display objects, sprites). Layer 0's back
// plane also carries the frame's background colour. The layer owns the
// backdrops drawn on its back plane and lists the solid, platform and
// ladder ones for the collision tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Host/Display.h"
#include "Services/CRect.h"

namespace host {
class Shape;
} // namespace host

class CBackInstance;
class CFile;
class CMask;
struct AppDisplay;

class CLayer {
public:
    static constexpr int FLOPT_XCOEF = 1;
    static constexpr int FLOPT_YCOEF = 2;
    static constexpr int FLOPT_NOSAVEBKD = 4;
    static constexpr int FLOPT_VISIBLE = 16;
    static constexpr int FLOPT_WRAP_HORZ = 32;
    static constexpr int FLOPT_WRAP_VERT = 64;
    static constexpr int FLOPT_REDRAW = 0x10000;
    static constexpr int FLOPT_TOHIDE = 0x20000;
    static constexpr int FLOPT_TOSHOW = 0x40000;

    // Fixed part of a layer record, before its name.
    static constexpr size_t RECORD_HEAD_SIZE = 20;
    // Bytes of one layer-effect record.
    static constexpr size_t EFFECT_RECORD_SIZE = 20;

    explicit CLayer(AppDisplay* app);
    ~CLayer();
    CLayer(const CLayer&) = delete;
    CLayer& operator=(const CLayer&) = delete;

    // Reads one layer record at the reader's position.
    void load(CFile& file);

    // Makes the three planes at (xOffset - x, yOffset - y) on top of the main
    // container, shows them and applies the layer's effect.
    void createPlanes(int xOffset, int yOffset);
    // Moves the planes there and shows the layer.
    void resetPlanes(int xOffset, int yOffset);
    void deletePlanes();
    // Scrolls the layer to the plane position (lx, ly): the offset takes
    // it truncated toward zero, the planes go to (xOffset - lx,
    // yOffset - ly) unrounded.
    void scrollPlanes(double lx, double ly, int xOffset, int yOffset);
    // Back to the state as loaded: options, coefficients, offset 0, shown.
    void reset();
    void show();
    void hide();
    // Applies the layer's own effect; the arguments are not consulted.
    void setEffect(int effect, int effectParam);
    // Sets the same on all three planes.
    void setBlendMode(host::BlendMode mode);
    void setTransform(const host::ColorTransform& transform);
    void setAlpha(double alpha);
    void setHandCursor(bool on);
    // Clears the back plane's own drawing and fills (0, 0, width, height).
    void fillBack(int width, int height, int colour);
    // Every item leaves the back plane; the fillBack drawing stays.
    void deleteBackObjects();
    // Drops the four lists and every backdrop with its item.
    void resetLevelBackground();

    // Takes a new backdrop into the layer's keeping; it shows and collides
    // once its addInstance has run.
    CBackInstance* keepBackdrop(std::unique_ptr<CBackInstance> instance);

    void addObstacle(CBackInstance* instance);
    void addPlatform(CBackInstance* instance);
    void delObstacle(CBackInstance* instance);
    void delPlatform(CBackInstance* instance);
    // Appends a pasted backdrop to addedBackdrops.
    void addBackdrop(CBackInstance* instance);
    void addLadder(int left, int top, int right, int bottom);
    // Removes every ladder that meets the rectangle, touching edges included.
    void ladderSub(int x1, int y1, int x2, int y2);
    // The first ladder holding the window-relative point, in plane
    // coordinates; null for none.
    const CRect* getLadderAt(int x, int y) const;

    // The first backdrop of the solid list (testType 0) or of the platform
    // list (any other value) that a window-relative point, rectangle or mask
    // (placed with its hot spot at (x, y)) touches; null for none. A foot
    // band above 0 tests only that many bottom rows of the rectangle or
    // mask.
    CBackInstance* testPoint(int x, int y, int testType);
    CBackInstance* testRect(int x1, int y1, int x2, int y2, int footBand, int testType);
    CBackInstance* testMask(const CMask& mask, int x, int y, int footBand, int testType);

    // Removes the first pasted backdrop whose box holds the window-relative
    // point (with fine, only where it is solid); true when one went.
    bool deleteAddedBackdropsAt(int x, int y, bool fine);
    void deleteAddedBackdrops();
    // Every backdrop drawn on the back plane since the last reset.
    const std::vector<std::unique_ptr<CBackInstance>>& backdrops() const { return backdrops_; }

    AppDisplay* app;

    int dwOptions = 0;
    double xCoef = 0;
    double yCoef = 0;
    int nBkdLOs = 0;
    int nFirstLOIndex = 0;
    std::u16string pName;

    int backUp_dwOptions = 0;
    double backUp_xCoef = 0;
    double backUp_yCoef = 0;
    int backUp_nBkdLOs = 0;
    int backUp_nFirstLOIndex = 0;

    int32_t effect = 0;
    int32_t effectParam = 0;

    // Scroll offset: the plane coordinate shown at the display area's edge.
    int x = 0;
    int y = 0;

    // Null while the frame is not shown.
    std::unique_ptr<host::Container> planeBack;
    std::unique_ptr<host::Container> planeQuickDisplay;
    std::unique_ptr<host::Container> planeSprites;
    bool bVisible = false;
    int nZOrderMax = 0;

    // Solid backdrops; solid and platform backdrops; ladder rectangles in
    // plane coordinates; backdrops pasted at run time. Links into backdrops_.
    std::vector<CBackInstance*> pObstacles;
    std::vector<CBackInstance*> pPlatforms;
    std::vector<CRect> pLadders;
    std::vector<CBackInstance*> addedBackdrops;

private:
    void placePlanes(int xOffset, int yOffset);
    // Removes one backdrop from the layer's keeping, item and all.
    void dropBackdrop(CBackInstance* instance);

    // Every backdrop drawn on the back plane since the last reset.
    std::vector<std::unique_ptr<CBackInstance>> backdrops_;
    // Backdrops unlisted by reset whose items stay on the back plane until
    // deleteBackObjects.
    std::vector<std::unique_ptr<CBackInstance>> retired_;

    // The back plane's own drawing, its child at index 0.
    std::unique_ptr<host::Shape> backDrawing_;
};
