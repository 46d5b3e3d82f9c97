// A frame's event program: the event block as loaded (header, qualifier
// table, lines) and the state that the frame runner shares with it. Loaded
// once per frame load and kept while the frame is loaded; every frame start
// prepares the loaded lines again, so nothing here is consumed by a run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Events/CEventGroup.h"
#include "Events/CLoadQualifiers.h"

class CFile;
class CObject;
class CRun;
class IEnum;

class CEventProgram {
public:
    // Condition numbers -1 to -80 are common to every kind; a kind's own
    // condition n is -(n + 81), its own action or expression n is n + 80.
    static constexpr int EVENTS_EXTBASE = 80;
    static constexpr int PARAMCLICK_DOUBLE = 256;
    static constexpr int MIN_OBJECTS = 300;
    static constexpr int NUMBEROF_CONDITION_TYPES = 17; // system types -7 to -1, kinds 0 to 9

    CEventProgram();

    // Reads the body of the frame's event block (sub-chunk 0x333D) from the
    // reader's position up to end, the end of the chunk's body, in the
    // reader's string mode. Raises DataError for a block that does not hold
    // what it claims; never reads past end.
    void load(CFile& file, size_t end);

    // Reports the sound of every sample parameter (codes 6 and 35) of every
    // line, in line order, to the sound bank.
    void enumSounds(IEnum& soundBank) const;

    // What the frame runner calls at every frame start and in every game
    // loop. The dispatch lists are not built yet: the lines load and stay,
    // but none of them runs.
    void prepareProgram();
    // Attaches the run and marks the program ready.
    void assemblePrograms(CRun* run);
    // Lines holding the repeat-while-key-pressed condition start inhibited
    // for the run's current loop.
    void HandleKeyRepeat();
    void unBranchPrograms();
    void compute_TimerEvents();
    void handle_TimerEvents();
    void handle_PushedEvents();
    // code: (number << 16) | (kind & 0xFFFF) of a system type.
    void handle_GlobalEvents(int code);
    void computeEventList(int list, CObject* object);
    // Entry points of the host's input: the any-key event of a queued key
    // press, and the click events of a press (button 0 left; clicks 1 or 2).
    void onKeyDown(int key);
    void onMouseButton(int button, int clicks);

    // Loaded from the block's header.
    int maxObjects = 0; // object slots of the frame; at least 300 once loaded
    int maxOi = 0;
    int nPlayers = 0;
    std::array<int, NUMBEROF_CONDITION_TYPES> nConditions{}; // entry type + 7
    int nQualifiers = 0;
    std::vector<CLoadQualifiers> qualifiers; // empty when nQualifiers is 0
    int nEvents = 0;
    std::vector<std::unique_ptr<CEventGroup>> events; // the lines in file order

    // Assembly state.
    std::array<int, 8> rhEvents{}; // block base of system type -t at entry t
    bool rhEventAlways = false;
    bool complexOnLoop = false;
    bool bReady = false;
    // The run the program is assembled for; null before.
    CRun* rhPtr = nullptr;

    // The event being handled, set by whoever raises it.
    int rhCurCode = 0;
    int rhCurParam0 = 0;
    int rhCurParam1 = 0;
    int rhCurOi = 0;
    int rh1stObjectNumber = 0;
    CObject* rh4_2ndObject = nullptr;
    int rh2CurrentClick = -1;

    // Runner and selection state.
    bool rh2ActionEndRoutine = false;
    bool rh4CheckDoneInstart = false;
    bool callEndForEach = false;
    std::array<uint32_t, 4> rh4PickFlags{};
};
