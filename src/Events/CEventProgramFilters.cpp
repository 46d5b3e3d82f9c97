// Selection filters and counts: narrowing the selection by a zone or a line
// of sight, counting or indexing the selected objects without changing the
// selection, and picking one object by its fixed value. They follow the
// selection rules (touched definitions, first touch, a failed condition)
// but walk the chains themselves.
#include <cstdint>

#include "Events/CEventProgram.h"
#include "OI/COI.h"
#include "Objects/CObject.h"
#include "Params/PARAM_ZONE.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRun.h"
#include "Services/Int32.h"
#include "Services/Prefetch.h"

namespace {

// Destroyed objects can still be linked in the chains, so the walks below test this flag on each
// object.
bool live(const CObject& o) {
    return (o.hoFlags & CObject::HOF_DESTROYED) == 0;
}

bool any(const CObject&) {
    return true;
}

} // namespace

// Tests the object's position, not its box. The right and bottom edges are excluded: with x1 = 10
// and x2 = 20, an object at x = 10 is inside and one at x = 20 is outside, so zones that share an
// edge never both hold it.
bool CEventProgram::czaCompare(const PARAM_ZONE& zone, const CObject& object) {
    return object.hoX >= zone.x1 && object.hoX < zone.x2 && object.hoY >= zone.y1 && object.hoY < zone.y2;
}

// Also refuses objects whose image has no width or no height. Only count_ZoneTypeObjects uses this
// test; the other zone methods go by position alone.
bool CEventProgram::ctoCompare(const PARAM_ZONE& zone, const CObject& object) {
    return object.hoImgWidth != 0 && object.hoImgHeight != 0 && czaCompare(zone, object);
}

bool CEventProgram::losCompare(int x1, int y1, int x2, int y2, const CObject& object) {
    const ObjectBox b = object.saturatedBox();
    // Widened to 64 bits because the difference of two int coordinates can overflow an int.
    const int64_t dx = int64_t{x2} - x1;
    const int64_t dy = int64_t{y2} - y1;
    if (dx > dy) {
        const double slope = static_cast<double>(dy) / static_cast<double>(dx);
        if (x2 > x1) {
            if (b.right < x1 || b.left >= x2) return false;
        } else if (b.right < x2 || b.left >= x1) {
            return false;
        }
        // Computes the line's y at the box's left and right edges and accepts if either lies
        // between top and bottom. For a line from (0,0) to (100,50) and a box with left 20, right
        // 40, top 5 and bottom 15, the slope is 0.5 and y at x = 20 is 10, so it hits.
        for (const int64_t x : {b.left, b.right}) {
            const int64_t y = int32::wrapTruncate(slope * static_cast<double>(x - x1) + y1);
            if (b.top <= y && y < b.bottom) return true;
        }
        return false;
    }
    const double slope = static_cast<double>(dx) / static_cast<double>(dy);
    if (y2 > y1) {
        if (b.bottom < y1 || b.top >= y2) return false;
    } else if (b.bottom < y2 || b.top >= y1) {
        return false;
    }
    // The same test with the axes exchanged: the line's x at the top and bottom edges.
    for (const int64_t y : {b.top, b.bottom}) {
        const int64_t x = int32::wrapTruncate(slope * static_cast<double>(y - y1) + x1);
        if (b.left <= x && x < b.right) return true;
    }
    return false;
}

// Builds a selection from all the objects if the definition is untouched, or narrows the existing
// one, and returns how many live objects passed. The step limit, the size of the object list, ends
// the walk even if a chain loops.
template <class Test> int CEventProgram::filterDefinition(CObjInfo& info, Test test) {
    const int steps = static_cast<int>(rhPtr->rhObjectList.size());
    int kept = 0;
    if (!isTouched(info)) {
        // Selects directly the objects that pass.
        info.oilEventCount = rh2EventCount;
        info.oilListSelected = -1;
        info.oilNumOfSelected = 0;
        // Placed after the reset, so that once a condition has failed an untouched definition ends
        // up with an empty selection instead of counting as unselected.
        if (rh4ConditionsFalse) return 0;
        CObject* last = nullptr;
        int n = steps;
        for (CObject* o = objectAt(info.oilObject); o != nullptr && n-- > 0; o = objectAt(o->hoNumNext)) {
            prefetchAlongChain(rhPtr->rhObjectList, o->hoNumber, o->hoNumNext);
            if (!live(*o) || !test(*o)) continue;
            // Ends the new chain at this object, since its link may still hold a value from an
            // earlier selection.
            o->hoNextSelected = -1;
            if (last != nullptr)
                last->hoNextSelected = o->hoNumber;
            else
                info.oilListSelected = o->hoNumber;
            last = o;
            ++info.oilNumOfSelected;
            ++kept;
        }
        return kept;
    }
    CObject* last = nullptr;
    int n = steps;
    for (CObject* o = objectAt(info.oilListSelected); o != nullptr && n-- > 0;) {
        CObject* next = objectAt(o->hoNextSelected);
        // A destroyed object is passed over without being counted, tested or made the link point.
        if (!live(*o)) {
            o = next;
            continue;
        }
        if (test(*o)) {
            ++kept;
            last = o;
        } else {
            // Unlinks the failed object. In a chain 3, 5, 8 where 5 fails, object 3 is linked to 8
            // and the count goes from 3 to 2; if the head fails, the selection starts at its
            // successor.
            --info.oilNumOfSelected;
            if (last != nullptr)
                last->hoNextSelected = o->hoNextSelected;
            else
                info.oilListSelected = o->hoNextSelected;
        }
        o = next;
    }
    // Relinking past a failed object drops the destroyed objects before it
    // from the chain without counting them down, so the count may exceed
    // what the chain holds; the walks find an empty selection by its head.
    return kept;
}

// Type 0 takes in every definition. Each definition considered is filtered even if none of its
// objects is in the zone, which leaves it with an empty selection.
int CEventProgram::select_ZoneTypeObjects(const PARAM_ZONE& zone, int type) {
    if (rhPtr == nullptr) return 0;
    int kept = 0;
    for (const auto& info : rhPtr->rhOiList) {
        if (!info || (type != 0 && info->oilType != type)) continue;
        kept += filterDefinition(*info, [&](const CObject& o) { return czaCompare(zone, o); });
    }
    return kept;
}

int CEventProgram::select_LineOfSight(int x1, int y1, int x2, int y2) {
    if (rhPtr == nullptr) return 0;
    int kept = 0;
    for (const auto& info : rhPtr->rhOiList) {
        if (!info) continue;
        kept += filterDefinition(*info, [&](const CObject& o) { return losCompare(x1, y1, x2, y2, o); });
    }
    return kept;
}

// Walks the selection if there is one, else all the objects, and changes neither. The counter is
// not reset here, so an index can run on across several definitions. Null means the target was not
// reached, and evtNSelectedObjects then holds the running total.
template <class Test> CObject* CEventProgram::countDefinition(CObjInfo& info, int target, Test test) {
    const bool touched = isTouched(info);
    if (!touched && rh4ConditionsFalse) return nullptr;
    int n = static_cast<int>(rhPtr->rhObjectList.size());
    for (CObject* o = objectAt(touched ? info.oilListSelected : info.oilObject); o != nullptr && n-- > 0;
         o = objectAt(touched ? o->hoNextSelected : o->hoNumNext)) {
        if (!live(*o) || !test(*o)) continue;
        if (++evtNSelectedObjects == target) return o;
    }
    return nullptr;
}

// The index n is zero-based and the counter starts at 1, hence n + 1. With definitions of 2 and 3
// live objects, n = 3 gives target 4, the second object of the second definition. With n = -1 the
// target is 0, which is never met, so everything is counted.
CObject* CEventProgram::count_ObjectsFromType(int type, int n) {
    evtNSelectedObjects = 0;
    if (rhPtr == nullptr) return nullptr;
    for (const auto& info : rhPtr->rhOiList) {
        if (!info || (type != 0 && info->oilType != type)) continue;
        if (CObject* o = countDefinition(*info, n + 1, any)) return o;
    }
    return nullptr;
}

CObject* CEventProgram::countThem(int oil, int target) {
    CObjInfo* info = oiAt(oil);
    if (info == nullptr) return nullptr;
    if (!isTouched(*info) && rh4ConditionsFalse) {
        evtNSelectedObjects = 0;
        return nullptr;
    }
    return countDefinition(*info, target, any);
}

CObject* CEventProgram::count_ObjectsFromOiList(int oiList, int n) {
    evtNSelectedObjects = 0;
    const int ref = checkOiList(oiList);
    if (ref < 0) return nullptr;
    if ((ref & COI::OIFLAG_QUALIFIER) == 0) return countThem(ref, n + 1);
    const CQualToOiList* q = qualifierOf(ref);
    for (size_t i = 0; q != nullptr && i + 1 < q->qoiList.size(); i += 2)
        if (CObject* o = countThem(q->qoiList[i + 1], n + 1)) return o;
    return nullptr;
}

CObject* CEventProgram::count_ZoneTypeObjects(const PARAM_ZONE& zone, int n, int type) {
    evtNSelectedObjects = 0;
    if (rhPtr == nullptr) return nullptr;
    for (const auto& info : rhPtr->rhOiList) {
        if (!info || (type != 0 && info->oilType != type)) continue;
        if (CObject* o = countDefinition(*info, n + 1, [&](const CObject& x) { return ctoCompare(zone, x); }))
            return o;
    }
    return nullptr;
}

// Counts in evtNSelectedObjects, so the caller's running value is saved and put back. The target
// -1 is never reached, which makes the walk cover the whole chain.
int CEventProgram::czoCountThem(int oil, const PARAM_ZONE& zone) {
    CObjInfo* info = oiAt(oil);
    if (info == nullptr) return 0;
    const int saved = evtNSelectedObjects;
    evtNSelectedObjects = 0;
    countDefinition(*info, -1, [&](const CObject& o) { return czaCompare(zone, o); });
    const int count = evtNSelectedObjects;
    evtNSelectedObjects = saved;
    return count;
}

// For a qualifier, the result is the sum over its member definitions.
int CEventProgram::count_ZoneOneObject(int oiList, const PARAM_ZONE& zone) {
    const int ref = checkOiList(oiList);
    if (ref < 0) return 0;
    if ((ref & COI::OIFLAG_QUALIFIER) == 0) return czoCountThem(ref, zone);
    int count = 0;
    const CQualToOiList* q = qualifierOf(ref);
    for (size_t i = 0; q != nullptr && i + 1 < q->qoiList.size(); i += 2)
        count += czoCountThem(q->qoiList[i + 1], zone);
    return count;
}

// The low 16 bits of a fixed value are the object's number and the high 16 bits its creation id:
// 196613 is 3 * 65536 + 5, object 5 with creation id 3. Comparing the id rejects a value taken
// from an earlier object that had the same number.
bool CEventProgram::pickFromId(int value) {
    CObject* object = objectAt(value & 0xFFFF);
    if (object == nullptr || object->hoOiList == nullptr) return false;
    if ((static_cast<uint32_t>(value) >> 16) != static_cast<uint32_t>(object->hoCreationId)) return false;
    CObjInfo& info = *object->hoOiList;
    // If the definition was already touched, the object must still be in its selection; otherwise
    // the pick fails and that selection is left unchanged.
    if (isTouched(info)) {
        bool selected = false;
        int n = static_cast<int>(rhPtr->rhObjectList.size());
        for (CObject* o = objectAt(info.oilListSelected); o != nullptr && n-- > 0 && !selected;
             o = objectAt(o->hoNextSelected))
            selected = o == object;
        if (!selected) return false;
    }
    // The selection is emptied before the object is added, so that it becomes the only one
    // selected in its definition.
    info.oilEventCount = rh2EventCount;
    info.oilListSelected = -1;
    info.oilNumOfSelected = 0;
    evt_AddCurrentObject(object);
    return true;
}
