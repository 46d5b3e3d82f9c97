// A frame's event program: the event block as loaded (header, qualifier
// table, lines), the dispatch tables that every frame start prepares and
// assembles from the loaded lines, the runner that evaluates lines when
// events happen, and the object selection that conditions narrow and
// actions work on. Loaded once per frame load and kept while the frame is
// loaded; nothing of a run is consumed, so a frame that starts again
// prepares the same lines anew.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Events/CEventGroup.h"
#include "Events/CLoadQualifiers.h"
#include "Events/CPosStartLoop.h"
#include "Events/CPushedEvent.h"
#include "Events/CQualToOiList.h"
#include "Objects/ObjectRef.h"

class CAct;
class CCnd;
class CFile;
class CObjInfo;
class CObject;
class CRun;
class IEnum;
class PARAM_ZONE;

class CEventProgram {
public:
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

    // Frame start (CEventProgramPrepare.cpp, CEventProgramAssemble.cpp,
    // CEventProgramLimits.cpp): preparation brings the lines back to their
    // start-of-frame state and resolves the groups; the assembly resolves
    // the object references, works out the collision and limit data of the
    // definitions and builds the dispatch tables.
    void prepareProgram();
    void assemblePrograms(CRun* run);
    // Lines holding the repeat-while-key-pressed condition start inhibited
    // for the run's current loop.
    void HandleKeyRepeat();
    void unBranchPrograms();
    // Index of the line after the group that starts at line i; every line
    // of the group, nested groups and both ends included, turns inactive.
    int inactiveGroup(int i);
    // The object-list reference of an object handle (or qualifier) of a
    // kind: an index in rhOiList, a qualifier index | 0x8000, or -1 when
    // the frame has neither.
    int get_OiListOffset(int oi, int type) const;
    // The rhOiList indexes a reference stands for, -1 at the end; two
    // independent cursors.
    int qual_GetFirstOiList(int oiList);
    int qual_GetNextOiList();
    int qual_GetFirstOiList2(int oiList);
    int qual_GetNextOiList2();
    // A reference as it may be used: an index below rhMaxOI, a qualifier
    // index below the qualifier count (with bit 15), or -1. References that
    // reach the tables raw from the file pass through here.
    int checkOiList(int oiList) const;
    // The qualifier of a reference, or null.
    CQualToOiList* qualifierOf(int oiList) const;
    // Collision and limit precomputation.
    static bool isTypeRealSpriteFlags(int oeFlags);
    bool isTypeRealSprite(int type) const;
    int getCollisionFlags() const;

    // Events (CEventProgramRunner.cpp). handle_Event answers whether a list
    // exists for the object's event.
    bool handle_Event(CObject* object, int code);
    // code: (number << 16) | (kind & 0xFFFF) of a system type.
    void handle_GlobalEvents(int code);
    void computeEventList(int list, CObject* object);
    // Entry points of the host's input (CEventProgramInput.cpp): the any-key
    // event of a queued key press, and the click events of a press (button
    // 0 left; clicks 1 or 2).
    void onKeyDown(int key);
    void onMouseButton(int button, int clicks);
    void call_Actions(CEventGroup* line);
    // Fast loops and for-each lists (CEventProgramLoops.cpp). A fast loop's
    // lines run once each, from the second condition on, up to the first
    // null entry. A for-each list gathers under a name (ignoring case) and
    // a definition handle; endForEach runs every waiting list, two
    // successive lists of one name as a pair whose indexes follow each
    // other, and drops the lists it ran.
    void computeEventFastLoopList(const std::vector<CEventGroup*>& lines);
    void addForEach(const std::u16string& name, CObject* object, int oi);
    void endForEach();
    void call_Stops(CObject* object);
    void endShuffle();
    // The loop's timer, named-timer and pushed-events steps
    // (CEventProgramRunner.cpp, CEventProgramPushed.cpp). A pushed event
    // waits for the next pushed-events step; those pushed during that step
    // are dropped, and so is the whole queue when the frame ends or starts
    // again in place.
    void compute_TimerEvents();
    void handle_TimerEvents();
    void restartTimerEvents();
    void push_Event(int routine, int code, int param, CObject* object, int oi);
    void handle_PushedEvents();
    void clearPushedEvents();
    void onMouseMove();
    // The first entry of the list of condition -n of a system type or of a
    // definition's block; 0 when there is none.
    int listOfSystemEvent(int type, int n) const;
    int listOfObjectEvent(const CObject* object, int n) const;

    // Object selection (CEventProgramSelection.cpp).
    CObject* evt_FirstObject(int oiList);
    CObject* evt_NextObject();
    // The object selected after o in its definition; null at the end. For
    // looking ahead of a walk: it moves nothing.
    CObject* selectedAfter(const CObject& o) const;
    void evt_DeleteCurrentObject();
    CObject* qualProc(int oiList);
    void evt_AddCurrentObject(CObject* object);
    void evt_AddCurrentQualifier(int oiList);
    void deselectThem(int oil);
    void evt_ForceOneObject(int oiList, CObject* object);
    void evt_DeleteCurrent();
    void evt_DeleteCurrentType(int type);
    static bool bts(std::array<uint32_t, 4>& words, int bit);
    CObject* evt_SelectAllFromType(int type, bool wantFirst);
    CObject* evt_FirstObjectFromType(int type);
    CObject* evt_NextObjectFromType();
    void evt_MarkSelectedObjects();
    void evt_BranchSelectedObjects();

    // Selection filters and counts (CEventProgramFilters.cpp). Only live
    // objects (not being destroyed) pass or count; kind 0 is every kind;
    // the counts index from 0 and touch no definition.
    static bool czaCompare(const PARAM_ZONE& zone, const CObject& object);
    static bool ctoCompare(const PARAM_ZONE& zone, const CObject& object);
    static bool losCompare(int x1, int y1, int x2, int y2, const CObject& object);
    int select_ZoneTypeObjects(const PARAM_ZONE& zone, int type);
    int select_LineOfSight(int x1, int y1, int x2, int y2);
    CObject* count_ObjectsFromType(int type, int n);
    CObject* count_ObjectsFromOiList(int oiList, int n);
    CObject* countThem(int oil, int target);
    CObject* count_ZoneTypeObjects(const PARAM_ZONE& zone, int n, int type);
    int count_ZoneOneObject(int oiList, const PARAM_ZONE& zone);
    int czoCountThem(int oil, const PARAM_ZONE& zone);
    // Makes the object of that fixed value the only selected object of its
    // definition; false when there is no such object or the line's
    // selection left it out.
    bool pickFromId(int value);

    // Action cursors and expression objects (CEventProgramCursors.cpp).
    CObject* get_CurrentObject(int oil);
    CObject* get_CurrentObjectQualifier(int oiList);
    CObject* get_CurrentObjects(int oiList);
    CObject* get_ActionObjects(CAct* action);
    CObject* get_ParamActionObjects(int oiList, CAct* action);
    CObject* get_ExpressionObjects(int oiList);
    int qoi_GetFirstList(CQualToOiList* qoil);
    int qoi_GetNextList(CQualToOiList* qoil);
    int qoi_GetFirstListSelected(CQualToOiList* qoil);
    int qoi_GetNextListSelected(CQualToOiList* qoil);

    // Loaded from the block's header.
    int maxObjects = 0; // object slots of the frame; at least 300 once loaded
    int maxOi = 0;
    int nPlayers = 0;
    std::array<int, NUMBEROF_CONDITION_TYPES> nConditions{}; // entry type + 7
    int nQualifiers = 0;
    std::vector<CLoadQualifiers> qualifiers; // empty when nQualifiers is 0
    int nEvents = 0;
    std::vector<std::unique_ptr<CEventGroup>> events; // the lines in file order

    // Assembly tables.
    CRun* rhPtr = nullptr; // the run the tables were assembled for
    std::vector<CQualToOiList> qualToOiList;
    // One entry per dispatch slot: 0 = no list, else where its list begins
    // in eventPointersGroup. One entry more than the blocks hold, for the
    // largest number of the last block.
    std::vector<int> listPointers;
    // The lists, each ended by a null line: the always list from 0, then
    // one per used slot. eventPointersCnd: the registered condition's index
    // in the line.
    std::vector<CEventGroup*> eventPointersGroup;
    std::vector<int> eventPointersCnd;
    std::array<int, 8> rhEvents{}; // block base of system type -t at entry t
    bool rhEventAlways = false;
    bool complexOnLoop = false;
    bool bReady = false;
    // Pairs (object handle, value) of one assembly, ended by -1.
    std::vector<int> colBuffer;
    // The definitions' blocking lists, each a run of handles ended by -1.
    std::vector<int> limitBuffer;
    int qualOilPtr = -1;
    int qualOilPos = 0;
    int qualOilPtr2 = -1;
    int qualOilPos2 = 0;

    // The event being handled, set by whoever raises it.
    int rhCurCode = 0;
    int rhCurParam0 = 0;
    int rhCurParam1 = 0;
    int rhCurOi = 0;
    std::u16string rhCurParamString;
    int rh1stObjectNumber = 0;
    // The clicked object of a click-on-object event; lines that run in later
    // loops may still read it after the object is gone.
    ObjectRef rh4_2ndObject;
    int rh2CurrentClick = -1;
    // Made by the first push.
    std::unique_ptr<std::vector<CPushedEvent>> rh2PushedEvents;

    // Runner state: one set, which nested runs overwrite.
    CEventGroup* rhEventGroup = nullptr;
    int rh2ActionCount = 0;
    int rh2ActionLoopCount = 0;
    bool rh2ActionLoop = false;
    bool rh2ActionOn = false;
    // Made for a line that shuffles objects; null otherwise.
    std::unique_ptr<std::vector<CObject*>> rh2ShuffleBuffer;
    bool rh3DoStop = false;
    bool rh2ActionEndRoutine = false;
    bool rh4CheckDoneInstart = false;
    // Set by a line that gathered for-each lists: its actions end with
    // endForEach.
    bool callEndForEach = false;

    // Selection state.
    int rh2EventCount = 0;
    int rh4EventCountOR = 0;
    bool rh4ConditionsFalse = false;
    int evtNSelectedObjects = 0;
    CObject* rh2EventPos = nullptr;
    CObject* rh2EventPrev = nullptr;
    CObjInfo* rh2EventPrevOiList = nullptr;
    int rh2EventPosOiList = 0;
    CQualToOiList* rh2EventQualPos = nullptr;
    int rh2EventQualPosNum = -1;
    int rh2EventType = 0;
    std::array<uint32_t, 4> rh4PickFlags{};
    bool repeatFlag = false;
    bool rh2EnablePick = false;

private:
    // Assembly steps.
    void resolveQualifiers();
    void resolveReferences(CEventGroup& line, std::vector<CPosStartLoop>& startLoops);
    void flagPass(CEventGroup& line);
    void buildDispatch(const std::vector<CPosStartLoop>& startLoops);
    void buildWrapAndLimits(CObjInfo& info);
    void copyIntoObjects();
    void addLimitFlags(int oiList, int flags);
    void addColList(int r1, int h1, int r2, int h2);
    void make_ColList1(CEventGroup& line, int h);
    void make_ColList2(int h, int oiList);
    // Slots of the dispatch block of a definition of kind type.
    int blockSlots(int type) const;

    // Filters and counts over one definition: the objects kept, and the
    // object at which evtNSelectedObjects reaches target. A template, not a
    // std::function: the test runs once per object of the frame.
    template <class Test> int filterDefinition(CObjInfo& info, Test test);
    template <class Test> CObject* countDefinition(CObjInfo& info, int target, Test test);

    // Selection helpers.
    CObjInfo* oiAt(int oil) const;
    CObject* objectAt(int slot) const;
    // First touch of a definition in this evaluation.
    void firstTouch(CObjInfo& info);
    bool isTouched(const CObjInfo& info) const;
    CObject* startWalk(int oil, CObjInfo& info);
    // The next selected object of the walk's current definition, or null.
    CObject* nextInDefinition();
};
