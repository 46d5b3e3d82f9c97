// One frame (level) as read from the data file: header, virtual area,
// random seed, movement timer base, name, layers, level objects and event
// program. It lives from the start of the frame until another frame starts,
// and is used again without reading the file when the same frame restarts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Events/CEventProgram.h"
#include "Frame/CLOList.h"
#include "Frame/CLayer.h"
#include "Services/CRect.h"

class CRun;
class CRunApp;

class CRunFrame {
public:
    // Frame sub-chunks.
    static constexpr int CHUNK_FRAMEHEADER = 0x3334;
    static constexpr int CHUNK_FRAMENAME = 0x3335;
    static constexpr int CHUNK_FRAMEPASSWORD = 0x3336;
    static constexpr int CHUNK_FRAMEITEMINSTANCES = 0x3338;
    static constexpr int CHUNK_FRAMEEVENTS = 0x333D;
    static constexpr int CHUNK_FRAMELAYERS = 0x3341;
    static constexpr int CHUNK_FRAMEVIRTUALRECT = 0x3342;
    static constexpr int CHUNK_FRAMERANDOMSEED = 0x3344;
    static constexpr int CHUNK_FRAMELAYEREFFECTS = 0x3345;
    static constexpr int CHUNK_FRAMEMOVETIMERBASE = 0x3347;
    static constexpr int CHUNK_FRAMEEFFECT = 0x3349;

    // Bits of leFlags.
    static constexpr int LEF_DISPLAYNAME = 1;
    static constexpr int LEF_GRABDESKTOP = 2;
    static constexpr int LEF_KEEPDISPLAY = 4;
    static constexpr int LEF_TOTALCOLMASK = 32;
    static constexpr int LEF_RESIZEATSTART = 256;
    static constexpr int LEF_NOSURFACE = 2048;
    static constexpr int LEF_TIMEDMVTS = 32768;

    // Collision tests.
    static constexpr int CM_TEST_OBSTACLE = 0;
    static constexpr int CM_TEST_PLATFORM = 1;
    static constexpr int CM_OBSTACLE = 1;
    static constexpr int CM_PLATFORM = 2;
    static constexpr int HEIGHT_PLATFORM = 6;

    static constexpr size_t HEADER_SIZE = 16;
    static constexpr size_t VIRTUALRECT_SIZE = 16;

    explicit CRunFrame(CRunApp* app);
    ~CRunFrame();
    CRunFrame(const CRunFrame&) = delete;
    CRunFrame& operator=(const CRunFrame&) = delete;

    // Reads frame index (0-based, in file order). Raises DataError for a
    // frame that has no chunk or whose sub-chunks do not hold what they
    // claim.
    void loadFullFrame(int index);

    // One sub-chunk body each, from the application's reader; end is the
    // end of the sub-chunk's body.
    void loadHeader();
    void loadLayers(size_t end);
    void loadLayerEffects(size_t end);

    CRunApp* app;

    int leWidth = 0;
    int leHeight = 0;
    int leBackground = 0; // 0xRRGGBB
    int leFlags = 0;
    CRect leVirtualRect;
    int leEditWinWidth = 0;
    int leEditWinHeight = 0;
    int leX = 0;
    int leY = 0;
    int leLastScrlX = 0;
    int leLastScrlY = 0;
    // 0 to 65535; -1 when the frame has no seed.
    int m_wRandomSeed = -1;
    int m_dwMvtTimerBase = 0;
    std::optional<std::u16string> frameName;

    // Back to front. A frame without a layer record gets one layer of its
    // own, which carries its background.
    std::vector<std::unique_ptr<CLayer>> layers;
    int nLayers = 0;
    std::unique_ptr<CLOList> LOList;
    std::unique_ptr<CEventProgram> evtProg;
    // Object slots; 0 without an event block.
    int maxObjects = 0;
    int levelQuit = 0;
    CRun* rhPtr = nullptr;
    bool rhOK = false;
    bool fade = false;

private:
    void readFrame(int index);
    void applyWindowRules();
};
