// One layer of a frame: its record from the frame data and, while the frame
// is shown, three display planes stacked in the application's main display
// container (backdrops, quick-display objects, sprites). Layer 0's back
// plane also carries the frame's background colour.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace host {
class Container;
class Shape;
} // namespace host

class CFile;
class CRunApp;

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

    explicit CLayer(CRunApp* app);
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
    // Back to the state as loaded: options, coefficients, offset 0, shown.
    void reset();
    void show();
    void hide();
    // Applies the layer's own effect; the arguments are not consulted.
    void setEffect(int effect, int effectParam);
    // Clears the back plane's own drawing and fills (0, 0, width, height).
    void fillBack(int width, int height, int colour);
    // Every item leaves the back plane; the fillBack drawing stays.
    void deleteBackObjects();

    CRunApp* app;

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

private:
    void placePlanes(int xOffset, int yOffset);

    // The back plane's own drawing, its child at index 0.
    std::unique_ptr<host::Shape> backDrawing_;
};
