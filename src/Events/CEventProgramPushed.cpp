// Events that reach the runner later than they happen: the queue of pushed
// events, run at the loop's pushed-events step, and the named timers of the
// run header, fired at its timer step.
#include <vector>

#include "Conditions/CCnd.h"
#include "Events/CEventProgram.h"
#include "OI/COI.h"
#include "Objects/CObject.h"
#include "Params/PARAM_TIME.h"
#include "RunLoop/CRun.h"
#include "RunLoop/TimerEvents.h"

void CEventProgram::push_Event(int routine, int code, int param, CObject* object, int oi) {
    if (!rh2PushedEvents) rh2PushedEvents = std::make_unique<std::vector<CPushedEvent>>();
    rh2PushedEvents->emplace_back(routine, code, param, object, oi);
}

void CEventProgram::handle_PushedEvents() {
    if (!rh2PushedEvents || rhPtr == nullptr) return;
    // Events that these lines push are not run: the queue is emptied after.
    const size_t n = rh2PushedEvents->size();
    for (size_t i = 0; i < n && rh2PushedEvents; ++i) {
        const CPushedEvent e = (*rh2PushedEvents)[i];
        if (e.code == 0) continue;
        rhCurParam0 = e.param;
        rhCurOi = e.oi;
        if (e.routine == CPushedEvent::ROUTINE_GLOBAL) {
            handle_GlobalEvents(e.code);
        } else if (e.routine == CPushedEvent::ROUTINE_OBJECT) {
            // An object that went since, or whose slot now holds another.
            CObject* object = e.slot >= 0 && static_cast<size_t>(e.slot) < rhPtr->rhObjectList.size()
                                  ? rhPtr->rhObjectList[static_cast<size_t>(e.slot)]
                                  : nullptr;
            if (e.slot >= 0 && (object == nullptr || object->hoCreationId != e.creationId)) continue;
            handle_Event(object, e.code);
        }
    }
    if (rh2PushedEvents) rh2PushedEvents->clear();
}

void CEventProgram::clearPushedEvents() {
    if (rh2PushedEvents) rh2PushedEvents->clear();
}

void CEventProgram::handle_TimerEvents() {
    if (rhPtr == nullptr || !rhPtr->rh4TimerEvents) return;
    CRun& run = *rhPtr;
    const double now = run.rhTimer;
    bool marked = false;
    auto fire = [&](TimerEvents& t) {
        rhCurParamString = t.name;
        if (const int list = listOfSystemEvent(COI::OBJ_TIMER, CCnd::NUM_ONEVENT)) computeEventList(list, nullptr);
    };
    for (TimerEvents* t = run.rh4TimerEvents.get(); t != nullptr; t = t->next.get()) {
        if (t->bDelete || t->timer > now) continue;
        if (t->type == TimerEvents::TIMEREVENTTYPE_ONESHOT) {
            fire(*t);
            t->bDelete = marked = true;
            continue;
        }
        if (t->timerPosition == 0) t->timerPosition = now;
        while (now >= t->timerPosition) {
            rhCurParam0 = t->index;
            fire(*t);
            ++t->index;
            if (--t->loops == 0) {
                t->bDelete = marked = true;
                break;
            }
            // An interval that does not move the next firing on would fire
            // without end: such a timer fires once per loop.
            if (t->timerNext <= 0) {
                t->timerPosition = now + 1;
                break;
            }
            t->timerPosition += t->timerNext;
        }
    }
    if (!marked) return;
    // Unlink the marked nodes, keeping the others in order.
    std::unique_ptr<TimerEvents>* link = &run.rh4TimerEvents;
    while (*link) {
        if ((*link)->bDelete)
            *link = std::move((*link)->next);
        else
            link = &(*link)->next;
    }
}

void CEventProgram::restartTimerEvents() {
    if (rhPtr == nullptr) return;
    const int list = listOfSystemEvent(COI::OBJ_TIMER, 3);
    if (list == 0) return;
    for (size_t i = static_cast<size_t>(list); i < eventPointersGroup.size() && eventPointersGroup[i] != nullptr;
         ++i) {
        CEventGroup* line = eventPointersGroup[i];
        const int c = eventPointersCnd[i];
        if (c < 0 || static_cast<size_t>(c) >= line->evgEvents.size() || !line->evgEvents[c]) continue;
        CEvent& cnd = *line->evgEvents[static_cast<size_t>(c)];
        cnd.evtFlags |= CEvent::EVFLAGS_DONE;
        const auto* time = cnd.evtParams.empty() ? nullptr : dynamic_cast<const PARAM_TIME*>(cnd.evtParams[0].get());
        if (time != nullptr && time->timer > rhPtr->rhTimer) cnd.evtFlags &= ~CEvent::EVFLAGS_DONE;
    }
}

void CEventProgram::onMouseMove() {
    if (rhPtr != nullptr && bReady && rhPtr->rh2PauseCompteur == 0) rhPtr->rh4TimeOut = 0;
}
