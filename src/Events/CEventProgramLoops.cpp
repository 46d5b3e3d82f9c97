// Lines run repeatedly within one action: the fast loop runs the lines of
// a named loop once per call, and the for-each lists run a definition's
// for-each lines once per gathered object after the line that gathered
// them.
#include <algorithm>

#include "Conditions/CCnd.h"
#include "Events/CEventProgram.h"
#include "Events/CForEach.h"
#include "Events/EventCodes.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "Services/CServices.h"
#include "Services/Int32.h"

void CEventProgram::computeEventFastLoopList(const std::vector<CEventGroup*>& lines) {
    // By index: the lines' actions may run this loop again.
    for (size_t i = 0; i < lines.size() && lines[i] != nullptr; ++i) {
        CEventGroup* line = lines[i];
        if ((line->evgFlags & CEventGroup::EVGFLAGS_INACTIVE) != 0) continue;
        rhEventGroup = line;
        rh4PickFlags.fill(0);
        rh2EventCount = int32::wrappingAdd(rh2EventCount, 1);
        // The on-loop condition that put the line here is not evaluated.
        const int nCond = std::clamp(line->evgNCond, 0, static_cast<int>(line->evgEvents.size()));
        bool holds = true;
        for (int c = 1; holds && c < nCond; ++c) {
            auto* cnd = static_cast<CCnd*>(line->evgEvents[static_cast<size_t>(c)].get());
            holds = cnd != nullptr && cnd->eva2(rhPtr);
        }
        if (holds) call_Actions(line);
    }
}

void CEventProgram::addForEach(const std::u16string& name, CObject* object, int oi) {
    std::unique_ptr<CForEach>* at = &rhPtr->rh4ForEachs;
    for (; *at != nullptr; at = &(*at)->next) {
        CForEach& list = **at;
        if (list.oi == oi && CServices::compareStringsIgnoreCase(list.name, name)) {
            list.addObject(object);
            return;
        }
    }
    *at = std::make_unique<CForEach>(name, oi);
    (*at)->addObject(object);
}

namespace {

// Runs list over its objects, with partner's index following its own.
void runForEach(CEventProgram& prog, CRun& run, CForEach& list, CForEach* partner) {
    list.stop = false;
    for (list.index = 0; list.index < list.number; ++list.index) {
        run.rh4CurrentForEach = &list;
        run.rh4CurrentForEach2 = partner;
        if (partner != nullptr) partner->index = list.index;
        CObject* object = list.objects[static_cast<size_t>(list.index)].get(run);
        if (object == nullptr) continue;
        prog.rh2ActionOn = false;
        prog.handle_Event(object, codes::code(codes::EVENT_FOREACH, object->hoType));
        if (list.stop) break;
    }
}

// Takes list out of the chain; the lines that ran may have grown the chain,
// so it is looked for from the head.
void unlink(CRun& run, const CForEach* list) {
    for (std::unique_ptr<CForEach>* at = &run.rh4ForEachs; *at != nullptr; at = &(*at)->next) {
        if (at->get() != list) continue;
        std::unique_ptr<CForEach> gone = std::move(*at);
        *at = std::move(gone->next);
        return;
    }
}

} // namespace

void CEventProgram::endForEach() {
    callEndForEach = false;
    CForEach* const saved = rhPtr->rh4CurrentForEach;
    CForEach* const saved2 = rhPtr->rh4CurrentForEach2;
    for (;;) {
        CForEach* a = rhPtr->rh4ForEachs.get();
        while (a != nullptr && a->index >= 0)
            a = a->next.get();
        if (a == nullptr) break;
        CForEach* b = a->next && CServices::compareStringsIgnoreCase(a->next->name, a->name) ? a->next.get() : nullptr;
        runForEach(*this, *rhPtr, *a, b);
        if (b != nullptr) runForEach(*this, *rhPtr, *b, a);
        if (b != nullptr) unlink(*rhPtr, b);
        unlink(*rhPtr, a);
    }
    rhPtr->rh4CurrentForEach = saved;
    rhPtr->rh4CurrentForEach2 = saved2;
}
