// The event runner: finds the dispatch list of an event by one table read,
// evaluates each line of it (the first condition with the object that
// raised the event, the following ones on the selection) and runs the
// actions of the lines whose conditions hold, in passes until every selected
// object has been served.
#include <algorithm>

#include "Actions/CAct.h"
#include "Conditions/CCnd.h"
#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "OI/COI.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "Services/Int32.h"

namespace {

using codes::CODE_OR_FILTERED;
using codes::CODE_OR_LOGICAL;

int conditionCount(const CEventGroup& line) {
    return std::clamp(line.evgNCond, 0, static_cast<int>(line.evgEvents.size()));
}

// The conditions are the line's first entries, made by the condition maker;
// an empty entry is null.
CCnd* conditionAt(const CEventGroup& line, int c) {
    return static_cast<CCnd*>(line.evgEvents[static_cast<size_t>(c)].get());
}

CAct* actionAt(const CEventGroup& line, size_t a) {
    return static_cast<CAct*>(line.evgEvents[a].get());
}

} // namespace

int CEventProgram::listOfSystemEvent(int type, int n) const {
    if (!bReady || type < COI::OBJ_PLAYER || type > COI::OBJ_SYSTEM) return 0;
    // Numbers outside their block's slots have no list.
    if (n < 1 || n > nConditions[static_cast<size_t>(type + COI::NUMBEROF_SYSTEMTYPES)]) return 0;
    const size_t slot = static_cast<size_t>(rhEvents[static_cast<size_t>(-type)] + n);
    return slot < listPointers.size() ? listPointers[slot] : 0;
}

int CEventProgram::listOfObjectEvent(const CObject* object, int n) const {
    if (!bReady || object == nullptr || n < 1 || n > blockSlots(object->hoType)) return 0;
    const int64_t slot = int64_t{object->hoEvents} + n;
    return slot >= 0 && static_cast<size_t>(slot) < listPointers.size()
               ? listPointers[static_cast<size_t>(slot)]
               : 0;
}

bool CEventProgram::handle_Event(CObject* object, int code) {
    rhCurCode = code;
    // The object's own block decides; the kind half is not used.
    const int list = listOfObjectEvent(object, -codes::number(code));
    if (list == 0) return false;
    computeEventList(list, object);
    return true;
}

void CEventProgram::handle_GlobalEvents(int code) {
    int t = code & 0xFFFF;
    if ((t & 0x8000) != 0) t = 65536 - t;
    if (const int list = listOfSystemEvent(-t, -codes::number(code))) computeEventList(list, nullptr);
}

void CEventProgram::computeEventList(int list, CObject* object) {
    if (!bReady || list < 0) return;
    rh3DoStop = false;
    // By index: the lists never move while the frame runs, and a nested run
    // reads them too.
    size_t i = static_cast<size_t>(list);
    while (i < eventPointersGroup.size() && eventPointersGroup[i] != nullptr) {
        CEventGroup* line = eventPointersGroup[i];
        auto sameLine = [&] { return i < eventPointersGroup.size() && eventPointersGroup[i] == line; };
        if ((line->evgFlags & CEventGroup::EVGFLAGS_INACTIVE) != 0) {
            // With the other sub-events of an OR line.
            while (sameLine())
                ++i;
            continue;
        }
        rhEventGroup = line;
        rh4PickFlags.fill(0);
        const int nCond = conditionCount(*line);

        if ((line->evgFlags & CEventGroup::EVGFLAGS_ORINGROUP) == 0) {
            rh2EventCount = int32::wrappingAdd(rh2EventCount, 1);
            rh4ConditionsFalse = false;
            // A line always starts at its first condition; an empty entry
            // (a code without a class) holds for nothing.
            bool holds = nCond == 0 || (conditionAt(*line, 0) && conditionAt(*line, 0)->eva1(rhPtr, object));
            for (int c = 1; holds && c < nCond; ++c)
                holds = conditionAt(*line, c) && conditionAt(*line, c)->eva2(rhPtr);
            if (holds) {
                if (rh3DoStop) {
                    if (object != nullptr) call_Stops(object);
                } else {
                    call_Actions(line);
                }
            }
            ++i;
            continue;
        }

        const bool logical = (line->evgFlags & CEventGroup::EVGFLAGS_ORLOGICAL) != 0;
        const int orCode = logical ? CODE_OR_LOGICAL : CODE_OR_FILTERED;
        rh4EventCountOR = int32::wrappingAdd(rh4EventCountOR, 1);
        if (logical) rh4ConditionsFalse = false;
        bool any = false;
        while (sameLine()) {
            rh2EventCount = int32::wrappingAdd(rh2EventCount, 1);
            const int first = std::clamp(eventPointersCnd[i], 0, std::max(nCond - 1, 0));
            CCnd* cnd = nCond > 0 ? conditionAt(*line, first) : nullptr;
            if (!logical) {
                // Filtered: every condition of the sub-event is evaluated;
                // definitions first touched after a failure select nothing.
                rh4ConditionsFalse = false;
                if (cnd == nullptr || !cnd->eva1(rhPtr, object)) rh4ConditionsFalse = true;
                for (int c = first + 1; c < nCond; ++c) {
                    CCnd* next = conditionAt(*line, c);
                    if (next != nullptr && next->evtCode == orCode) break;
                    if (next == nullptr || !next->eva2(rhPtr)) rh4ConditionsFalse = true;
                }
                evt_MarkSelectedObjects();
                if (!rh4ConditionsFalse) any = true;
            } else {
                bool held = cnd != nullptr && cnd->eva1(rhPtr, object);
                for (int c = first + 1; held && c < nCond; ++c) {
                    CCnd* next = conditionAt(*line, c);
                    if (next != nullptr && next->evtCode == orCode) break;
                    held = next != nullptr && next->eva2(rhPtr);
                }
                if (held) {
                    evt_MarkSelectedObjects();
                    any = true;
                }
            }
            ++i;
        }
        if (any) {
            rh2EventCount = int32::wrappingAdd(rh2EventCount, 1);
            evt_BranchSelectedObjects();
            call_Actions(line);
        }
    }
}

void CEventProgram::call_Actions(CEventGroup* line) {
    if ((line->evgFlags & CEventGroup::EVGFLAGS_LIMITED) != 0) {
        if ((line->evgFlags & CEventGroup::EVGFLAGS_SHUFFLE) != 0)
            rh2ShuffleBuffer = std::make_unique<std::vector<CObject*>>();
        if ((line->evgFlags & CEventGroup::EVGFLAGS_NOTALWAYS) != 0) {
            const int loop = rhPtr->rhLoopCount;
            const int previous = line->evgInhibit;
            line->evgInhibit = loop;
            if (previous == loop || previous == int32::wrappingSub(loop, 1)) return;
        }
        if ((line->evgFlags & CEventGroup::EVGFLAGS_REPEAT) != 0) {
            if (line->evgInhibitCpt == 0) return;
            --line->evgInhibitCpt;
        }
        if ((line->evgFlags & CEventGroup::EVGFLAGS_NOMORE) != 0) {
            const int now = rhPtr->rhTimer / 10; // hundredths of a second
            const int next = line->evgInhibitCpt;
            if (next != 0 && now < next) return;
            line->evgInhibitCpt = int32::wrappingAdd(now, line->evgInhibit);
        }
    }

    rh2ActionCount = int32::wrappingAdd(rh2ActionCount, 1);
    rh2ActionLoop = false;
    rh2ActionLoopCount = 0;
    rh2ActionOn = true;

    const size_t firstAction = static_cast<size_t>(conditionCount(*line));
    for (size_t a = firstAction; a < line->evgEvents.size(); ++a) {
        CAct* act = actionAt(*line, a);
        if (act == nullptr ||
            (act->evtFlags & (CEvent::EVFLAGS_BADOBJECT | CEvent::EVFLAGS_DONEBEFOREFADEIN)) != 0)
            continue;
        act->evtFlags &= ~CAct::ACTFLAGS_REPEAT;
        act->execute(rhPtr);
    }
    // Further passes for the actions that still have objects to serve.
    while (rh2ActionLoop) {
        rh2ActionLoop = false;
        rh2ActionLoopCount = int32::wrappingAdd(rh2ActionLoopCount, 1);
        for (size_t a = firstAction; a < line->evgEvents.size(); ++a) {
            CAct* act = actionAt(*line, a);
            if (act == nullptr || (act->evtFlags & CAct::ACTFLAGS_REPEAT) == 0) continue;
            act->evtFlags &= ~CAct::ACTFLAGS_REPEAT;
            act->execute(rhPtr);
        }
    }
    rh2ActionOn = false;
    if (rh2ShuffleBuffer) endShuffle();
    if (callEndForEach) endForEach();
}

void CEventProgram::call_Stops(CObject* object) {
    rh2EventCount = int32::wrappingAdd(rh2EventCount, 1);
    evt_AddCurrentObject(object);
    rh2ActionCount = int32::wrappingAdd(rh2ActionCount, 1);
    rh2ActionLoop = false;
    rh2ActionLoopCount = 0;
    rh2ActionOn = true;
    if (CEventGroup* line = rhEventGroup) {
        for (size_t a = static_cast<size_t>(conditionCount(*line)); a < line->evgEvents.size(); ++a) {
            CAct* act = actionAt(*line, a);
            if (act == nullptr) continue;
            const int number = codes::number(act->evtCode);
            if (number != 4 && number != 9) continue;
            bool mine = act->evtOi == object->hoOi;
            if (!mine) {
                if (const CQualToOiList* q = qualifierOf(act->evtOiList))
                    for (size_t m = 0; m + 1 < q->qoiList.size() && !mine; m += 2)
                        mine = q->qoiList[m] == object->hoOi;
            }
            if (mine) act->execute(rhPtr);
        }
    }
    rh2ActionOn = false;
}

void CEventProgram::endShuffle() {
    std::unique_ptr<std::vector<CObject*>> buffer = std::move(rh2ShuffleBuffer);
    const int n = static_cast<int>(buffer->size());
    if (n < 2) return;
    const int a = rhPtr->random(n);
    int b = rhPtr->random(n);
    while (b == a)
        b = rhPtr->random(n);
    CObject* first = (*buffer)[static_cast<size_t>(a)];
    CObject* second = (*buffer)[static_cast<size_t>(b)];
    const int x = first->hoX;
    const int y = first->hoY;
    CRun::setXPosition(first, second->hoX);
    CRun::setYPosition(first, second->hoY);
    CRun::setXPosition(second, x);
    CRun::setYPosition(second, y);
}

void CEventProgram::compute_TimerEvents() {
    if (!bReady || listPointers.empty()) return;
    // A fade-in first loop would run only the start-of-frame lines; no frame
    // start of this program asks for one.
    auto run = [&](int type, int n) {
        if (const int list = listOfSystemEvent(type, n)) computeEventList(list, nullptr);
    };
    run(COI::OBJ_TIMER, 3);
    // The start-of-frame lines run in the frame's first loop only.
    if (const int list = listOfSystemEvent(COI::OBJ_GAME, 1)) {
        computeEventList(list, nullptr);
        listPointers[static_cast<size_t>(rhEvents[static_cast<size_t>(-COI::OBJ_GAME)] + 1)] = 0;
    }
    run(COI::OBJ_TIMER, 2);
    run(COI::OBJ_TIMER, 1);
}
