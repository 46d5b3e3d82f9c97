/*
 * Matches a mouse click against a click code and a set of objects, in two ways. When the click
 * raises the line, eva1 compares the event's data held by the program and selects the one object
 * clicked. As a later condition, eva2 tests the current click and leaves the objects to
 * getMouseOnObjectsEDX.
 */
#include "Conditions/CND_MCLICKONOBJECT.h"

#include "Events/CEventProgram.h"
#include "OI/COI.h"
#include "Params/PARAM_OBJECT.h"
#include "Params/PARAM_SHORT.h"
#include "RunLoop/CRun.h"

bool CND_MCLICKONOBJECT::eva1(CRun* rhPtr, CObject*) {
    CEventProgram& prog = *rhPtr->rhEvtProg;
    const int click = static_cast<const PARAM_SHORT&>(*evtParams[0]).value;
    const auto& objects = static_cast<const PARAM_OBJECT&>(*evtParams[1]);
    if (prog.rhCurParam0 != click) return false;
    // The click may be loops old: an object killed since then was not
    // clicked on by this event.
    CObject* clicked = prog.rh4_2ndObject.get(*rhPtr);
    if (clicked == nullptr) return false;
    if (prog.rhCurParam1 == objects.oi) {
        prog.evt_AddCurrentObject(clicked);
        return true;
    }
    // Without the qualifier bit the parameter stands for one definition, already compared above.
    if ((objects.oiList & COI::OIFLAG_QUALIFIER) == 0) return false;
    const CQualToOiList* q = prog.qualifierOf(objects.oiList);
    if (q == nullptr) return false;
    // The handles sit at even entries, so the step is 2: with 4 entries, i takes 0 and 2.
    for (size_t i = 0; i + 1 < q->qoiList.size(); i += 2) {
        if (q->qoiList[i] != prog.rhCurParam1) continue;
        prog.evt_AddCurrentQualifier(objects.oiList);
        prog.evt_AddCurrentObject(clicked);
        return true;
    }
    return false;
}

bool CND_MCLICKONOBJECT::eva2(CRun* rhPtr) {
    const int click = static_cast<const PARAM_SHORT&>(*evtParams[0]).value;
    const auto& objects = static_cast<const PARAM_OBJECT&>(*evtParams[1]);
    return rhPtr->rhEvtProg->rh2CurrentClick == click && rhPtr->getMouseOnObjectsEDX(objects.oiList, false);
}

bool CND_MCLICKONOBJECT::specialise() {
    // eva1 and eva2 cast both parameters unchecked, so their types must be proved here.
    return evtParams.size() >= 2 && dynamic_cast<PARAM_SHORT*>(evtParams[0].get()) != nullptr &&
           dynamic_cast<PARAM_OBJECT*>(evtParams[1].get()) != nullptr;
}
