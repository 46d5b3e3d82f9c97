/*
 * Takes one of three ways out for the object the event program gives: a text made with the frame
 * is hidden, another text is queued for destruction at once, and other kinds either start to
 * disappear or are queued.
 */
#include "Actions/ACT_EXTDESTROY.h"

#include "Events/CEventProgram.h"
#include "OI/COI.h"
#include "OI/CObjectCommon.h"
#include "Objects/CCreateObjectInfo.h"
#include "Objects/CObject.h"
#include "Objects/CText.h"
#include "RunLoop/CRun.h"

void ACT_EXTDESTROY::execute(CRun* rhPtr) {
    CObject* object = rhPtr->rhEvtProg->get_ActionObjects(this);
    if (object == nullptr) return;
    if (object->hoType == COI::OBJ_TEXT) {
        auto* text = dynamic_cast<CText*>(object);
        // A text made with the frame survives, hidden, to be shown again.
        if (text != nullptr && (text->rsHidden & CCreateObjectInfo::COF_FIRSTTEXT) != 0) {
            if (object->ros) {
                object->ros->obHide();
                object->ros->rsFlags &= ~CRSpr::RSFLAG_VISIBLE;
            }
            // The hidden text still exists, so it is also taken out of collisions.
            object->hoFlags |= CObject::HOF_NOCOLLISION;
            return;
        }
        object->hoFlags |= CObject::HOF_DESTROYED;
        rhPtr->destroy_Add(object->hoNumber);
        return;
    }
    // An object already marked is left alone, so a repeated destroy neither restarts its
    // disappearance nor queues it again.
    if ((object->hoFlags & CObject::HOF_DESTROYED) != 0) return;
    object->hoFlags |= CObject::HOF_DESTROYED;
    // Either flag is enough; init_Disappear then takes over and nothing is queued here.
    if ((object->hoOEFlags & (CObjectCommon::OEFLAG_ANIMATIONS | CObjectCommon::OEFLAG_SPRITES)) != 0) {
        rhPtr->init_Disappear(object);
        return;
    }
    object->hoCallRoutine = false;
    rhPtr->destroy_Add(object->hoNumber);
}
