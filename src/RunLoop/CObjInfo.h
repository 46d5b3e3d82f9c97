// One entry of the run header's list of the frame's object definitions (kind
// 2 and above): the definition's identity and flags, its instance chain and
// the state that the event program keeps per definition.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class COI;

class CObjInfo {
public:
    static constexpr int OILIMITFLAGS_BORDERS = 15;
    static constexpr int OILIMITFLAGS_BACKDROPS = 16;
    static constexpr int OILIMITFLAGS_ONCOLLIDE = 128;
    static constexpr int OILIMITFLAGS_QUICKCOL = 256;
    static constexpr int OILIMITFLAGS_QUICKBACK = 512;
    static constexpr int OILIMITFLAGS_QUICKBORDER = 1024;
    static constexpr int OILIMITFLAGS_QUICKSPR = 2048;
    static constexpr int OILIMITFLAGS_QUICKEXT = 4096;
    static constexpr int OILIMITFLAGS_ALL = 65535;

    // Fills the entry from a definition and its object-common record.
    void copyData(const COI& oi);

    int oilOi = 0;
    int oilType = 0;
    int oilOIFlags = 0;
    int oilOCFlags2 = 0;
    int oilOEFlags = 0;
    int oilInkEffect = 0;
    int oilEffectParam = 0;
    int oilBackColor = 0;
    std::optional<std::u16string> oilName;
    // -1 ends the used ones.
    std::array<int, 8> oilQualifiers{-1, -1, -1, -1, -1, -1, -1, -1};
    // Newest instance's slot; negative (bit 31 set) when there is none.
    int oilObject = 0;
    int oilNObjects = 0;
    int oilHFII = 0;
    int oilEvents = 0;
    int oilLimitFlags = 0;
    int oilLimitList = 0;
    // (partner's handle, partner's list index). No list at all (not an
    // empty one) when the lines name no partner: the collision tests then
    // take every object.
    std::unique_ptr<std::vector<std::pair<int, int>>> oilColList;
    int oilWrap = 0;
    int oilEventCount = 0;
    int oilListSelected = 0;
    int oilNumOfSelected = 0;
    int oilEventCountOR = 0;
    int oilActionCount = 0;
    int oilActionLoopCount = 0;
    int oilCurrentRoutine = 0;
    int oilCurrentOi = 0;
    int oilNext = 0;
    bool oilNextFlag = false;
};
