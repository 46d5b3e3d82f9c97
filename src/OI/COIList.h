// The application's object definitions, in the order of the object-info
// list chunk, with a handle-to-position map.
#pragma once

#include <memory>
#include <vector>

#include "OI/COI.h"

class CFile;
class IEnum;

class COIList {
public:
    // Sub-chunks of one definition.
    static constexpr int CHUNK_OBJINFOHEADER = 0x4444;
    static constexpr int CHUNK_OBJINFONAME = 0x4445;
    static constexpr int CHUNK_OBJECTSCOMMON = 0x4446;

    // Reads the object-info list chunk body at the file's position: each
    // definition's header and name, and where its properties record lies.
    // Replaces what an earlier call read.
    void preLoad(CFile& file);

    // nullptr for a handle that no definition has.
    COI* getOIFromHandle(int handle) const;
    COI* getOIFromIndex(int index) const;

    // The per-frame cycle: the frame being loaded marks the definitions it
    // places, load reads the marked records not yet read and drops the
    // unmarked ones, then the marks are cleared. A handle outside the list
    // is not marked.
    void resetToLoad();
    void setToLoad(int handle);
    void load(CFile& file);
    // Every loaded definition marks its images and fonts, in handle order.
    void enumElements(IEnum* imageBank, IEnum* fontBank);

    // OILF_CURFRAME: the definitions of kind 2 and above placed in the
    // current frame.
    void resetOICurrent();
    void setOICurrent(int handle);
    // Iteration in list order over the definitions flagged OILF_CURFRAME;
    // nullptr at the end.
    COI* getFirstOI();
    COI* getNextOI();

    std::vector<std::unique_ptr<COI>> ois;
    int oiMaxIndex = 0;
    int oiMaxHandle = 0;
    // Position in ois per handle, -1 for a handle without a definition.
    std::vector<int> oiHandleToIndex;
    std::vector<uint8_t> oiToLoad;
    std::vector<uint8_t> oiLoaded;
    int currentOI = 0;
};
