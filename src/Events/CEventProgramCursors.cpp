// Action cursors and expression objects: while a line's actions run in
// passes, one cursor per definition and per qualifier hands out one object
// per pass, over the selection that the conditions left, or over all the
// objects of a definition that no condition touched. Expressions read the
// same object as the actions of the pass.
#include "Actions/CAct.h"
#include "Events/CEventProgram.h"
#include "OI/COI.h"
#include "Objects/CObject.h"
#include "RunLoop/CObjInfo.h"

namespace {

// Cursor modes.
constexpr int ROUTINE_NONE = 0;
// With a single object no pass moves the cursor, so the same object is returned on every pass of
// the action.
constexpr int ROUTINE_ONE = 1;
constexpr int ROUTINE_SELECTION = 2;
// Steps along hoNumNext, the chain of a definition's objects, where ROUTINE_SELECTION steps along
// hoNextSelected.
constexpr int ROUTINE_ALL = 3;

} // namespace

// The first call in an action opens the cursor on the head of a chain, the first call in each
// later pass moves it one object on, and further calls in the same pass return the same object.
// repeatFlag tells the caller whether objects remain after this one.
CObject* CEventProgram::get_CurrentObject(int oil) {
    CObjInfo* info = oiAt(oil);
    repeatFlag = false;
    if (info == nullptr) return nullptr;

    // A differing action count means the cursor was left by another action, so its state is
    // rebuilt from the current selection. Taking over the loop count here keeps the first pass
    // from also advancing the cursor.
    if (info->oilActionCount != rh2ActionCount) {
        info->oilActionCount = rh2ActionCount;
        info->oilActionLoopCount = rh2ActionLoopCount;
        info->oilCurrentOi = -1;
        info->oilNextFlag = false;
        info->oilCurrentRoutine = ROUTINE_NONE;
        CObject* head = nullptr;
        int next = -1;
        if (isTouched(*info) && (head = objectAt(info->oilListSelected)) != nullptr) {
            next = head->hoNextSelected;
            info->oilCurrentRoutine = next >= 0 ? ROUTINE_SELECTION : ROUTINE_ONE;
        } else if (rh2EnablePick && isTouched(*info)) {
            return nullptr;
        } else if ((head = objectAt(info->oilObject)) != nullptr) {
            next = head->hoNumNext;
            info->oilCurrentRoutine = next >= 0 ? ROUTINE_ALL : ROUTINE_ONE;
        } else {
            return nullptr;
        }
        info->oilCurrentOi = head->hoNumber;
        info->oilNext = next;
        info->oilNextFlag = next >= 0;
        repeatFlag = info->oilNextFlag;
        return head;
    }

    // Example with selected objects 3, 5 and 8: the opening pass returns 3 with next 5, the second
    // returns 5 with next 8, and the third returns 8, finds no next, clears the flag and sets next
    // back to 3. A further pass would return 3 again, but the flag stays false, so this cursor
    // asks for no more repeats.
    if (info->oilActionLoopCount != rh2ActionLoopCount) {
        info->oilActionLoopCount = rh2ActionLoopCount;
        if (info->oilCurrentRoutine == ROUTINE_SELECTION || info->oilCurrentRoutine == ROUTINE_ALL) {
            info->oilCurrentOi = info->oilNext;
            CObject* current = objectAt(info->oilCurrentOi);
            if (current == nullptr) {
                info->oilNextFlag = false;
                return nullptr;
            }
            const bool selection = info->oilCurrentRoutine == ROUTINE_SELECTION;
            info->oilNext = selection ? current->hoNextSelected : current->hoNumNext;
            if (info->oilNext < 0) {
                // The last object has been served: the cursor wraps.
                info->oilNextFlag = false;
                info->oilNext = selection ? info->oilListSelected : info->oilObject;
            }
        }
    }
    // Reached when the opening call of this action found no object.
    if (info->oilCurrentRoutine == ROUTINE_NONE) return nullptr;
    repeatFlag = info->oilNextFlag;
    return objectAt(info->oilCurrentOi);
}

int CEventProgram::qoi_GetFirstList(CQualToOiList* qoil) {
    qoil->qoiActionPos = 0;
    return qoi_GetNextList(qoil);
}

// Members are stored in pairs with the definition's index second, hence the step of 2 and the read
// at i + 1. qoiActionPos is left just after the pair served, so the next call resumes there.
// Definitions without objects are skipped, and -1 means the list is exhausted.
int CEventProgram::qoi_GetNextList(CQualToOiList* qoil) {
    const auto& members = qoil->qoiList;
    for (size_t i = static_cast<size_t>(qoil->qoiActionPos); i + 1 < members.size(); i += 2) {
        const CObjInfo* info = oiAt(members[i + 1]);
        if (info == nullptr || info->oilObject < 0) continue;
        qoil->qoiActionPos = static_cast<int>(i) + 2;
        return info->oilObject;
    }
    qoil->qoiActionPos = static_cast<int>(members.size());
    return -1;
}

int CEventProgram::qoi_GetFirstListSelected(CQualToOiList* qoil) {
    qoil->qoiActionPos = 0;
    qoil->qoiSelectedFlag = false;
    return qoi_GetNextListSelected(qoil);
}

// Like qoi_GetNextList, but returns the heads of selections and passes over untouched definitions.
int CEventProgram::qoi_GetNextListSelected(CQualToOiList* qoil) {
    const auto& members = qoil->qoiList;
    for (size_t i = static_cast<size_t>(qoil->qoiActionPos); i + 1 < members.size(); i += 2) {
        const CObjInfo* info = oiAt(members[i + 1]);
        if (info == nullptr || !isTouched(*info)) continue;
        // Set before the test for an empty selection, so the caller can tell a qualifier whose
        // touched members have nothing selected from one with no touched member.
        qoil->qoiSelectedFlag = true;
        if (info->oilListSelected < 0) continue;
        qoil->qoiActionPos = static_cast<int>(i) + 2;
        return info->oilListSelected;
    }
    qoil->qoiActionPos = static_cast<int>(members.size());
    return -1;
}

// Works as get_CurrentObject does, but joins the chains of all the member definitions into one
// sequence. With members holding 3, 5 and then 8, the passes return 3, 5, 8 and wrap to 3.
CObject* CEventProgram::get_CurrentObjectQualifier(int oiList) {
    CQualToOiList* q = qualifierOf(oiList);
    repeatFlag = false;
    if (q == nullptr) return nullptr;

    // The object after current: along its chain, then in the next members.
    auto following = [&](const CObject& current, bool selection) {
        // At the end of a chain this moves qoiActionPos on to another member, so it must run just
        // once for each object served; a second call would skip a definition.
        const int next = selection ? current.hoNextSelected : current.hoNumNext;
        if (next >= 0) return next;
        return selection ? qoi_GetNextListSelected(q) : qoi_GetNextList(q);
    };

    if (q->qoiActionCount != rh2ActionCount) {
        q->qoiActionCount = rh2ActionCount;
        q->qoiActionLoopCount = rh2ActionLoopCount;
        q->qoiCurrentOi = -1;
        q->qoiNextFlag = false;
        q->qoiCurrentRoutine = ROUTINE_NONE;
        bool selection = true;
        CObject* head = objectAt(qoi_GetFirstListSelected(q));
        if (head == nullptr) {
            // Some member was touched and none has a selected object: an action gets nothing,
            // while an expression goes on to the full lists.
            if (rh2EnablePick && q->qoiSelectedFlag) return nullptr;
            selection = false;
            head = objectAt(qoi_GetFirstList(q));
            if (head == nullptr) return nullptr;
        }
        // Must follow the choice of head, because it continues from the member position which that
        // search left behind.
        const int next = following(*head, selection);
        q->qoiCurrentRoutine = next >= 0 ? (selection ? ROUTINE_SELECTION : ROUTINE_ALL) : ROUTINE_ONE;
        q->qoiCurrentOi = head->hoNumber;
        q->qoiNext = next;
        q->qoiNextFlag = next >= 0;
        repeatFlag = q->qoiNextFlag;
        return head;
    }

    if (q->qoiActionLoopCount != rh2ActionLoopCount) {
        q->qoiActionLoopCount = rh2ActionLoopCount;
        if (q->qoiCurrentRoutine == ROUTINE_SELECTION || q->qoiCurrentRoutine == ROUTINE_ALL) {
            const bool selection = q->qoiCurrentRoutine == ROUTINE_SELECTION;
            q->qoiCurrentOi = q->qoiNext;
            CObject* current = objectAt(q->qoiCurrentOi);
            if (current == nullptr) {
                q->qoiNextFlag = false;
                return nullptr;
            }
            q->qoiNext = following(*current, selection);
            if (q->qoiNext < 0) {
                q->qoiNextFlag = false;
                // Restarting the member walk also resets qoiActionPos, so the next round goes
                // through the later members again.
                q->qoiNext = selection ? qoi_GetFirstListSelected(q) : qoi_GetFirstList(q);
            }
        }
    }
    if (q->qoiCurrentRoutine == ROUTINE_NONE) return nullptr;
    repeatFlag = q->qoiNextFlag;
    return objectAt(q->qoiCurrentOi);
}

// Resolves the reference, then uses the qualifier's cursor or the definition's. On a negative
// reference repeatFlag is cleared, since callers read it after the call.
CObject* CEventProgram::get_CurrentObjects(int oiList) {
    const int ref = checkOiList(oiList);
    if (ref < 0) {
        repeatFlag = false;
        return nullptr;
    }
    return (ref & COI::OIFLAG_QUALIFIER) != 0 ? get_CurrentObjectQualifier(ref) : get_CurrentObject(ref);
}

// Clears the flag first, as get_ParamActionObjects sets it again only when no object is found.
CObject* CEventProgram::get_ActionObjects(CAct* action) {
    action->evtFlags &= ~CEvent::EVFLAGS_NOTDONEINSTART;
    return get_ParamActionObjects(action->evtOiList, action);
}

CObject* CEventProgram::get_ParamActionObjects(int oiList, CAct* action) {
    rh2EnablePick = true;
    CObject* object = get_CurrentObjects(oiList);
    if (object == nullptr) {
        action->evtFlags |= CEvent::EVFLAGS_NOTDONEINSTART;
        return nullptr;
    }
    // Objects remain after this one, so both the action and the program are marked for another
    // pass.
    if (repeatFlag) {
        action->evtFlags |= CAct::ACTFLAGS_REPEAT;
        rh2ActionLoop = true;
    }
    return object;
}

// While actions run, this shares their cursors, so an expression reads the object of the current
// pass. Otherwise it returns the first suitable object and moves no cursor.
CObject* CEventProgram::get_ExpressionObjects(int oiList) {
    if (rh2ActionOn) {
        // With picking off, an empty selection falls back to all the objects instead of giving
        // null.
        rh2EnablePick = false;
        return get_CurrentObjects(oiList);
    }
    const int ref = checkOiList(oiList);
    if (ref < 0) return nullptr;
    if ((ref & COI::OIFLAG_QUALIFIER) == 0) {
        const CObjInfo* info = oiAt(ref);
        if (info == nullptr) return nullptr;
        if (isTouched(*info) && info->oilListSelected >= 0) return objectAt(info->oilListSelected);
        return objectAt(info->oilObject);
    }
    const CQualToOiList* q = qualifierOf(ref);
    // All members are searched for a selected object before any unselected one is accepted, so a
    // selection in a later member wins over plain objects in an earlier one.
    for (size_t i = 0; i + 1 < q->qoiList.size(); i += 2) {
        const CObjInfo* info = oiAt(q->qoiList[i + 1]);
        if (info != nullptr && isTouched(*info) && info->oilListSelected >= 0)
            return objectAt(info->oilListSelected);
    }
    for (size_t i = 0; i + 1 < q->qoiList.size(); i += 2) {
        const CObjInfo* info = oiAt(q->qoiList[i + 1]);
        if (info != nullptr && info->oilObject >= 0) return objectAt(info->oilObject);
    }
    return nullptr;
}
