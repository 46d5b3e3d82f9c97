// Object selection: per definition, a selection of its objects valid for one
// evaluation only (the stamp rh2EventCount), so nothing is cleared between
// lines; the walks that conditions use to visit and drop selected objects;
// and the marks that merge the selections of an OR line.
#include "Events/CEventProgram.h"
#include "OI/COI.h"
#include "Objects/CObject.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRun.h"
#include "Services/Prefetch.h"

CObjInfo* CEventProgram::oiAt(int oil) const {
    if (rhPtr == nullptr || oil < 0 || static_cast<size_t>(oil) >= rhPtr->rhOiList.size()) return nullptr;
    return rhPtr->rhOiList[static_cast<size_t>(oil)].get();
}

// Null covers a slot outside the table as well as an empty one, and the walks below take either as
// the end of a chain.
CObject* CEventProgram::objectAt(int slot) const {
    if (rhPtr == nullptr || slot < 0 || static_cast<size_t>(slot) >= rhPtr->rhObjectList.size())
        return nullptr;
    return rhPtr->rhObjectList[static_cast<size_t>(slot)];
}

// With rh2EventCount at 8, a definition stamped 7 still holds its old chain, but that chain is
// ignored until firstTouch rebuilds it.
bool CEventProgram::isTouched(const CObjInfo& info) const {
    return info.oilEventCount == rh2EventCount;
}

// Selects every object of the definition by copying its hoNumNext chain into the hoNextSelected
// links. Later drops change only the copied links, so the definition's own chain stays whole.
void CEventProgram::firstTouch(CObjInfo& info) {
    info.oilEventCount = rh2EventCount;
    // The empty selection is stamped too, so a later condition of the same evaluation finds the
    // definition touched and does not fill it.
    if (rh4ConditionsFalse) {
        info.oilListSelected = -1;
        info.oilNumOfSelected = 0;
        return;
    }
    info.oilListSelected = info.oilObject;
    info.oilNumOfSelected = 0;
    // Bounded by the slots, whatever the chain's links hold.
    int steps = rhPtr ? static_cast<int>(rhPtr->rhObjectList.size()) : 0;
    CObject* last = nullptr;
    for (int slot = info.oilObject; slot >= 0 && steps-- > 0;) {
        CObject* object = objectAt(slot);
        if (object == nullptr) break;
        object->hoNextSelected = object->hoNumNext;
        if (const CObject* ahead = chainRecordAhead(rhPtr->rhObjectList, slot, object->hoNumNext))
            ahead->prefetchChainFields();
        ++info.oilNumOfSelected;
        last = object;
        slot = object->hoNumNext;
    }
    // The last copied link may name an empty slot. Cutting it to -1 gives the chain the negative
    // end that evt_AddCurrentObject looks for when it appends.
    if (last != nullptr && last->hoNextSelected >= 0 && objectAt(last->hoNextSelected) == nullptr)
        last->hoNextSelected = -1;
    // If the head slot was empty, oilListSelected still names it, while callers test only for a
    // negative head.
    if (info.oilNumOfSelected == 0) info.oilListSelected = -1;
}

// Puts the walk's cursor on the head of a selection. A null rh2EventPrev means that the current
// object is the head, which evt_DeleteCurrentObject relies on to know which link to change.
CObject* CEventProgram::startWalk(int oil, CObjInfo& info) {
    CObject* head = objectAt(info.oilListSelected);
    if (head == nullptr) return nullptr;
    rh2EventPrev = nullptr;
    rh2EventPrevOiList = &info;
    rh2EventPos = head;
    rh2EventPosOiList = oil;
    evtNSelectedObjects = info.oilNumOfSelected;
    return head;
}

// Starts a walk that evt_NextObject continues until it returns null. The qualifier cursor is reset
// first, otherwise a walk over a single definition would run on into the members of an earlier
// qualifier.
CObject* CEventProgram::evt_FirstObject(int oiList) {
    evtNSelectedObjects = 0;
    rh2EventQualPos = nullptr;
    rh2EventQualPosNum = -1;
    const int ref = checkOiList(oiList);
    if (ref < 0) return nullptr;
    if ((ref & COI::OIFLAG_QUALIFIER) != 0) return qualProc(ref);

    CObjInfo* info = oiAt(ref);
    if (info == nullptr) return nullptr;
    if (!isTouched(*info)) firstTouch(*info);
    if (info->oilListSelected < 0) return nullptr;
    return startWalk(ref, *info);
}

// Walks a qualifier as one selection. The qoiList entries come in pairs, and the second of each
// pair is the index into rhOiList. Members are all touched before the walk starts, because
// evt_NextObject does not check their stamps. With 0, 3 and 2 objects selected, position becomes
// 2, the walk starts in the second member and the count is 5.
CObject* CEventProgram::qualProc(int oiList) {
    CQualToOiList* q = qualifierOf(oiList);
    if (q == nullptr) return nullptr;
    int count = 0;
    int position = -1;
    for (size_t i = 0; i + 1 < q->qoiList.size(); i += 2) {
        CObjInfo* info = oiAt(q->qoiList[i + 1]);
        if (info == nullptr) continue;
        if (!isTouched(*info)) firstTouch(*info);
        if (info->oilListSelected < 0) continue;
        count += info->oilNumOfSelected;
        if (position < 0) position = static_cast<int>(i);
    }
    if (position < 0) return nullptr;
    rh2EventQualPos = q;
    rh2EventQualPosNum = position;
    const int oil = q->qoiList[static_cast<size_t>(position) + 1];
    CObject* head = startWalk(oil, *oiAt(oil));
    // Has to follow startWalk, which stored the count of the first member alone.
    evtNSelectedObjects = count;
    return head;
}

CObject* CEventProgram::nextInDefinition() {
    if (rh2EventPos == nullptr) {
        // The current object was just dropped (or was the only one): the
        // definition's new head, if any, comes next.
        CObjInfo* info = oiAt(rh2EventPosOiList);
        if (info != nullptr && info->oilListSelected >= 0) {
            if (CObject* head = objectAt(info->oilListSelected)) {
                rh2EventPrev = nullptr;
                rh2EventPrevOiList = info;
                rh2EventPos = head;
                return head;
            }
        }
    } else if (rh2EventPos->hoNextSelected >= 0) {
        // After a drop in mid-chain the cursor stands on the previous object, whose link already
        // skips the dropped one, so this step neither repeats nor misses an object.
        if (CObject* next = objectAt(rh2EventPos->hoNextSelected)) {
            rh2EventPrev = rh2EventPos;
            rh2EventPos = next;
            return next;
        }
    }
    return nullptr;
}

CObject* CEventProgram::evt_NextObject() {
    if (CObject* next = nextInDefinition()) return next;
    // A walk over a qualifier goes on with its next member that has a
    // selection.
    if (rh2EventQualPos == nullptr) return nullptr;
    const auto& members = rh2EventQualPos->qoiList;
    for (size_t i = static_cast<size_t>(rh2EventQualPosNum) + 2; i + 1 < members.size(); i += 2) {
        const int oil = members[i + 1];
        CObjInfo* info = oiAt(oil);
        if (info == nullptr || info->oilListSelected < 0) continue;
        CObject* head = objectAt(info->oilListSelected);
        if (head == nullptr) continue;
        // The cursor is set here field by field because startWalk would replace
        // evtNSelectedObjects, the total over the qualifier, with this member's count.
        rh2EventQualPosNum = static_cast<int>(i);
        rh2EventPrev = nullptr;
        rh2EventPrevOiList = info;
        rh2EventPos = head;
        rh2EventPosOiList = oil;
        return head;
    }
    return nullptr;
}

CObject* CEventProgram::selectedAfter(const CObject& o) const {
    return objectAt(o.hoNextSelected);
}

// Takes the current object out of the selection in mid-walk. In a chain 4, 7, 9 with the cursor on
// 7, slot 4 is linked to 9 and the cursor steps back to 4, so the next step gives 9. With the
// cursor on 4, the head becomes 7 and the cursor null, and the next step gives 7. Drop an object
// once only, then advance before dropping again.
void CEventProgram::evt_DeleteCurrentObject() {
    CObject* current = rh2EventPos;
    if (current == nullptr) return;
    if (rh2EventPrevOiList != nullptr) --rh2EventPrevOiList->oilNumOfSelected;
    if (rh2EventPrev != nullptr) {
        rh2EventPrev->hoNextSelected = current->hoNextSelected;
        rh2EventPos = rh2EventPrev;
    } else {
        if (rh2EventPrevOiList != nullptr) rh2EventPrevOiList->oilListSelected = current->hoNextSelected;
        rh2EventPos = nullptr;
    }
}

// Adds one object to its definition's selection. An untouched definition ends up with this object
// alone, not with all its objects.
void CEventProgram::evt_AddCurrentObject(CObject* object) {
    if (object == nullptr || object->hoOiList == nullptr) return;
    CObjInfo& info = *object->hoOiList;
    if (!isTouched(info)) {
        info.oilEventCount = rh2EventCount;
        info.oilListSelected = object->hoNumber;
        info.oilNumOfSelected = 1;
        object->hoNextSelected = -1;
        return;
    }
    if (info.oilListSelected < 0) {
        info.oilListSelected = object->hoNumber;
        info.oilNumOfSelected += 1;
        object->hoNextSelected = -1;
        return;
    }
    int steps = static_cast<int>(rhPtr->rhObjectList.size());
    for (CObject* o = objectAt(info.oilListSelected); o != nullptr && steps-- > 0;
         o = objectAt(o->hoNextSelected)) {
        // Tested before the end of the chain, so an object that is already last is not linked to
        // itself.
        if (o == object) return;
        if (o->hoNextSelected < 0) {
            o->hoNextSelected = object->hoNumber;
            object->hoNextSelected = -1;
            info.oilNumOfSelected += 1;
            return;
        }
    }
}

// Gives the untouched members an empty selection, so that later conditions do not select all their
// objects. Members already touched keep what they have.
void CEventProgram::evt_AddCurrentQualifier(int oiList) {
    CQualToOiList* q = qualifierOf(oiList);
    if (q == nullptr) return;
    for (size_t i = 0; i + 1 < q->qoiList.size(); i += 2) {
        CObjInfo* info = oiAt(q->qoiList[i + 1]);
        if (info == nullptr || isTouched(*info)) continue;
        info->oilEventCount = rh2EventCount;
        info->oilListSelected = -1;
        info->oilNumOfSelected = 0;
    }
}

void CEventProgram::deselectThem(int oil) {
    CObjInfo* info = oiAt(oil);
    if (info == nullptr) return;
    // Without the stamp the definition would pass for untouched, and the next walk would select
    // all its objects again.
    info->oilEventCount = rh2EventCount;
    info->oilListSelected = -1;
    info->oilNumOfSelected = 0;
}

// Narrows the reference to a single object, or to nothing when the object is null. The object is
// selected in its own definition, whichever reference was emptied before.
void CEventProgram::evt_ForceOneObject(int oiList, CObject* object) {
    const int ref = checkOiList(oiList);
    if (ref < 0) return;
    if ((ref & COI::OIFLAG_QUALIFIER) != 0) {
        const CQualToOiList* q = qualifierOf(ref);
        for (size_t i = 0; i + 1 < q->qoiList.size(); i += 2)
            deselectThem(q->qoiList[i + 1]);
    } else {
        deselectThem(ref);
    }
    if (object == nullptr || object->hoOiList == nullptr) return;
    CObjInfo& info = *object->hoOiList;
    info.oilEventCount = rh2EventCount;
    info.oilListSelected = object->hoNumber;
    info.oilNumOfSelected = 1;
    object->hoNextSelected = -1;
}

// Empties the selection of every definition. Setting all the pick bits keeps
// evt_FirstObjectFromType from treating a kind as new and selecting its objects again.
void CEventProgram::evt_DeleteCurrent() {
    rh4PickFlags.fill(0xFFFFFFFFu);
    for (size_t oil = 0; rhPtr != nullptr && oil < rhPtr->rhOiList.size(); ++oil)
        deselectThem(static_cast<int>(oil));
}

void CEventProgram::evt_DeleteCurrentType(int type) {
    bts(rh4PickFlags, type);
    for (size_t oil = 0; rhPtr != nullptr && oil < rhPtr->rhOiList.size(); ++oil)
        if (rhPtr->rhOiList[oil] && rhPtr->rhOiList[oil]->oilType == type)
            deselectThem(static_cast<int>(oil));
}

// Sets a bit and returns its former value. Bit 37 is in word 1 with mask 1 << 5.
bool CEventProgram::bts(std::array<uint32_t, 4>& words, int bit) {
    // Kinds beyond the four words have no bit: they always count as new.
    if (bit < 0 || bit >= 128) return false;
    const uint32_t mask = 1u << (bit & 31);
    uint32_t& word = words[static_cast<size_t>(bit / 32)];
    const bool was = (word & mask) != 0;
    word |= mask;
    return was;
}

// Definitions already touched keep their narrower selection. The cursor goes to the first newly
// filled definition, and only when wantFirst is set.
CObject* CEventProgram::evt_SelectAllFromType(int type, bool wantFirst) {
    CObject* first = nullptr;
    for (size_t oil = 0; rhPtr != nullptr && oil < rhPtr->rhOiList.size(); ++oil) {
        CObjInfo* info = rhPtr->rhOiList[oil].get();
        if (info == nullptr || info->oilType != type || isTouched(*info)) continue;
        firstTouch(*info);
        if (wantFirst && first == nullptr && info->oilListSelected >= 0)
            first = startWalk(static_cast<int>(oil), *info);
    }
    return first;
}

// The first request for a kind in a line selects its untouched definitions, and later ones walk
// what is left. The runner clears rh4PickFlags before each line. Type -1 stands for all kinds.
CObject* CEventProgram::evt_FirstObjectFromType(int type) {
    rh2EventType = type;
    rh2EventQualPos = nullptr;
    if (type == -1) {
        CObject* first = nullptr;
        for (size_t oil = 0; rhPtr != nullptr && oil < rhPtr->rhOiList.size(); ++oil) {
            const CObjInfo* info = rhPtr->rhOiList[oil].get();
            if (info == nullptr || bts(rh4PickFlags, info->oilType)) continue;
            // Once a first object is known, the other kinds are still selected but must not move
            // the cursor.
            CObject* o = evt_SelectAllFromType(info->oilType, first == nullptr);
            if (first == nullptr) first = o;
        }
        if (first != nullptr) return first;
    } else if (!bts(rh4PickFlags, type)) {
        return evt_SelectAllFromType(type, true);
    }
    // Reached when the kind was picked before or, for -1, when no new kind gave an object.
    for (size_t oil = 0; rhPtr != nullptr && oil < rhPtr->rhOiList.size(); ++oil) {
        CObjInfo* info = rhPtr->rhOiList[oil].get();
        if (info == nullptr || (type != -1 && info->oilType != type) || info->oilListSelected < 0) continue;
        if (CObject* head = startWalk(static_cast<int>(oil), *info)) return head;
    }
    return nullptr;
}

// Goes on through rhOiList in index order after the current definition, keeping to its kind unless
// the walk was started with -1.
CObject* CEventProgram::evt_NextObjectFromType() {
    if (CObject* next = nextInDefinition()) return next;
    const CObjInfo* current = oiAt(rh2EventPosOiList);
    if (current == nullptr) return nullptr;
    const int type = current->oilType;
    for (size_t oil = static_cast<size_t>(rh2EventPosOiList) + 1; oil < rhPtr->rhOiList.size(); ++oil) {
        CObjInfo* info = rhPtr->rhOiList[oil].get();
        if (info == nullptr || (rh2EventType != -1 && info->oilType != type) || info->oilListSelected < 0)
            continue;
        if (CObject* head = startWalk(static_cast<int>(oil), *info)) return head;
    }
    return nullptr;
}

// Runs after a sub-event of an OR line and adds its selection to the marks. If one sub-event
// selects A and B and the next B and C, all three end up marked.
void CEventProgram::evt_MarkSelectedObjects() {
    for (const auto& infoPtr : rhPtr->rhOiList) {
        if (!infoPtr || !isTouched(*infoPtr)) continue;
        CObjInfo& info = *infoPtr;
        int steps = static_cast<int>(rhPtr->rhObjectList.size());
        // Old marks are cleared only at the definition's first marking in this OR line, so later
        // sub-events add to them.
        if (info.oilEventCountOR != rh4EventCountOR) {
            info.oilEventCountOR = rh4EventCountOR;
            for (CObject* o = objectAt(info.oilObject); o != nullptr && steps-- > 0;
                 o = objectAt(o->hoNumNext))
                o->hoSelectedInOR = 0;
        }
        steps = static_cast<int>(rhPtr->rhObjectList.size());
        for (CObject* o = objectAt(info.oilListSelected); o != nullptr && steps-- > 0;
             o = objectAt(o->hoNextSelected))
            o->hoSelectedInOR = 1;
    }
}

// Turns the marks into the selection that the actions use. The runner raises rh2EventCount first,
// so definitions that no sub-event marked count as untouched again.
void CEventProgram::evt_BranchSelectedObjects() {
    for (const auto& infoPtr : rhPtr->rhOiList) {
        if (!infoPtr || infoPtr->oilEventCountOR != rh4EventCountOR) continue;
        CObjInfo& info = *infoPtr;
        info.oilEventCount = rh2EventCount;
        info.oilListSelected = -1;
        info.oilNumOfSelected = 0;
        CObject* last = nullptr;
        int steps = static_cast<int>(rhPtr->rhObjectList.size());
        // Following the definition's own chain puts each marked object in once, in chain order,
        // however many sub-events selected it.
        for (CObject* o = objectAt(info.oilObject); o != nullptr && steps-- > 0; o = objectAt(o->hoNumNext)) {
            if (o->hoSelectedInOR == 0) continue;
            if (last == nullptr)
                info.oilListSelected = o->hoNumber;
            else
                last->hoNextSelected = o->hoNumber;
            o->hoNextSelected = -1;
            last = o;
            ++info.oilNumOfSelected;
        }
    }
}
