// Collision and limit precomputation, part of the assembly: which tests the
// frame runner makes on each definition's objects after a movement step,
// which borders wrap, and which borders, backdrops and objects stop a
// movement, all worked out from the frame's lines.
#include <algorithm>

#include "Application/CRunFrame.h"
#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "OI/COI.h"
#include "OI/CObjectCommon.h"
#include "Objects/CObject.h"
#include "Params/PARAM_OBJECT.h"
#include "Params/PARAM_SHORT.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRun.h"

namespace {

// colBuffer is a flat list of pairs, a definition's handle and then a value. make_ColList1 and
// make_ColList2 fill it and buildWrapAndLimits reads it back. This bit tells the two sorts of
// value apart: with it the low bits are limit flags, without it the value is the handle of an
// object that stops the first one.
constexpr int LIMIT_PAIR = 0x8000; // a colBuffer value that carries limit flags
using codes::CODE_MOUSEONOBJECT;

// A missing index, an empty slot and a parameter of another class all give null, so callers need
// only one test.
const PARAM_OBJECT* objectParam(const CEvent& e, size_t index) {
    return index < e.evtParams.size() ? dynamic_cast<const PARAM_OBJECT*>(e.evtParams[index].get()) : nullptr;
}

// Zero stands for a missing or different parameter, which adds no border when the callers merge
// the value into a mask.
int shortParam(const CEvent& e, size_t index) {
    const auto* p =
        index < e.evtParams.size() ? dynamic_cast<const PARAM_SHORT*>(e.evtParams[index].get()) : nullptr;
    return p ? p->value : 0;
}

} // namespace

bool CEventProgram::isTypeRealSpriteFlags(int oeFlags) {
    return (oeFlags & CObjectCommon::OEFLAG_SPRITES) != 0 &&
           (oeFlags & CObjectCommon::OEFLAG_QUICKDISPLAY) == 0;
}

// The first definition of the type found in the frame answers for the whole type. A type that has
// no definition here counts as a real sprite, so flagPass does not add the QUICKEXT flag on its
// account.
bool CEventProgram::isTypeRealSprite(int type) const {
    for (const auto& info : rhPtr->rhOiList)
        if (info && info->oilOi != -1 && info->oilType == type)
            return isTypeRealSpriteFlags(info->oilOEFlags);
    return true;
}

// A qualifier reference flags each of its definitions, a plain one a single definition, and an
// unresolved one nothing. The walk uses the first cursor, so a caller that is itself walking with
// that cursor would lose its place.
void CEventProgram::addLimitFlags(int oiList, int flags) {
    for (int oil = qual_GetFirstOiList(oiList); oil != -1; oil = qual_GetNextOiList())
        rhPtr->rhOiList[static_cast<size_t>(oil)]->oilLimitFlags |= flags;
}

// Records that definition r1 is to be tested against h2, where r is a list reference and h the
// handle that goes with it. A qualifier on either side is expanded by recursion, the first side
// before the second: two definitions against three end in six plain calls. Only r1's list is
// written, so the caller makes a second call with the sides swapped.
void CEventProgram::addColList(int r1, int h1, int r2, int h2) {
    if ((h1 & COI::OIFLAG_QUALIFIER) != 0) {
        // qoiList holds the handle first and the list index second, hence i + 1 for the reference
        // and i for the handle.
        if (const CQualToOiList* q = qualifierOf(r1))
            for (size_t i = 0; i + 1 < q->qoiList.size(); i += 2)
                addColList(q->qoiList[i + 1], q->qoiList[i], r2, h2);
        return;
    }
    if ((h2 & COI::OIFLAG_QUALIFIER) != 0) {
        if (const CQualToOiList* q = qualifierOf(r2))
            for (size_t i = 0; i + 1 < q->qoiList.size(); i += 2)
                addColList(r1, h1, q->qoiList[i + 1], q->qoiList[i]);
        return;
    }
    const int oil = checkOiList(r1);
    // From here the value indexes rhOiList directly, so an unresolved or qualifier reference must
    // not get past.
    if (oil < 0 || (oil & COI::OIFLAG_QUALIFIER) != 0) return;
    auto& made = rhPtr->rhOiList[static_cast<size_t>(oil)]->oilColList;
    if (!made) made = std::make_unique<std::vector<std::pair<int, int>>>();
    auto& list = *made;
    // One entry for each partner handle: several lines with the same collision leave a single
    // test.
    if (std::none_of(list.begin(), list.end(), [&](const auto& pair) { return pair.first == h2; }))
        list.emplace_back(h2, r2);
}

// Adds a pair of h and a partner for each definition behind oiList. These pairs carry plain
// handles, without the LIMIT_PAIR bit.
void CEventProgram::make_ColList2(int h, int oiList) {
    for (int oil = qual_GetFirstOiList(oiList); oil != -1; oil = qual_GetNextOiList()) {
        const int h2 = rhPtr->rhOiList[static_cast<size_t>(oil)]->oilOi;
        bool known = false;
        // Handles and values alternate, so the search must step by two; a step of one could match
        // a value against a handle.
        for (size_t i = 0; i + 1 < colBuffer.size(); i += 2)
            if (colBuffer[i] == h && colBuffer[i + 1] == h2) known = true;
        if (!known) {
            colBuffer.push_back(h);
            colBuffer.push_back(h2);
        }
    }
}

// Works out what stops the definition h in a line that holds a stop or bounce action, from the
// line's own conditions. flagPass calls it once for each definition the action applies to, and the
// pairs pile up in colBuffer.
void CEventProgram::make_ColList1(CEventGroup& line, int h) {
    // Uses the first cursor and may leave it in the middle of a list. That does no harm because
    // make_ColList2 starts its walk afresh.
    auto hasHandle = [&](int oiList) {
        for (int oil = qual_GetFirstOiList(oiList); oil != -1; oil = qual_GetNextOiList())
            if (rhPtr->rhOiList[static_cast<size_t>(oil)]->oilOi == h) return true;
        return false;
    };
    const int nCond = std::min(line.evgNCond, static_cast<int>(line.evgEvents.size()));
    for (int c = 0; c < nCond; ++c) {
        const CEvent* cnd = line.evgEvents[static_cast<size_t>(c)].get();
        // Kinds below OBJ_SPR are not object conditions, so their numbers must not be compared
        // with the object events below.
        if (cnd == nullptr || codes::kind(cnd->evtCode) < COI::OBJ_SPR) continue;
        int value = LIMIT_PAIR + CObjInfo::OILIMITFLAGS_BACKDROPS;
        switch (codes::number(cnd->evtCode)) {
        case codes::EVENT_COLOBJECT: {
            // The objects that h collides with in this line stop it.
            const PARAM_OBJECT* other = objectParam(*cnd, 0);
            if (other == nullptr) break;
            // h may stand on either side of the collision, and the opposite side supplies the
            // partners. With h = 5 against a qualifier of handles 7 and 9, the pairs 5, 7 and 5, 9
            // are added.
            if (hasHandle(cnd->evtOiList))
                make_ColList2(h, other->oiList);
            else if (hasHandle(other->oiList))
                make_ColList2(h, cnd->evtOiList);
            break;
        }
        case codes::EVENT_LEAVEPLAYAREA:
            // The borders named by the condition replace the backdrop flag set above: a parameter
            // of 3 gives 0x8003. The loop that stores the pair is shared with the backdrop case.
            value = LIMIT_PAIR + shortParam(*cnd, 0);
            [[fallthrough]];
        case codes::EVENT_COLBACKDROP:
            // Repeated pairs need no check here, since buildWrapAndLimits merges flag values with
            // a bitwise or.
            for (int oil = qual_GetFirstOiList(cnd->evtOiList); oil != -1; oil = qual_GetNextOiList()) {
                if (rhPtr->rhOiList[static_cast<size_t>(oil)]->oilOi != h) continue;
                colBuffer.push_back(h);
                colBuffer.push_back(value);
            }
            break;
        default:
            break;
        }
    }
}

// Takes one line and turns its conditions into limit flags and collision lists, and its stop
// actions into colBuffer pairs. Each line has to go through here before buildWrapAndLimits reads
// the buffer and copyIntoObjects hands out the flags.
void CEventProgram::flagPass(CEventGroup& line) {
    for (size_t e = 0; e < line.evgEvents.size(); ++e) {
        const CEvent* evt = line.evgEvents[e].get();
        if (evt == nullptr) continue;
        const int kind = codes::kind(evt->evtCode);
        const int number = codes::number(evt->evtCode);
        // Conditions come first in evgEvents, so the index alone tells an action from a condition.
        const bool isAction = static_cast<int>(e) >= line.evgNCond;

        if (kind < COI::OBJ_SPR) {
            if (isAction) continue;
            if (evt->evtCode == CODE_MOUSEONOBJECT) {
                if (const PARAM_OBJECT* p = objectParam(*evt, 0))
                    addLimitFlags(p->oiList, CObjInfo::OILIMITFLAGS_QUICKCOL);
            } else if (evt->evtCode == codes::EVENT_CLICKOBJECT) {
                // The click condition carries its object in the second parameter, unlike the
                // mouse-over condition, which has it in the first.
                if (const PARAM_OBJECT* p = objectParam(*evt, 1))
                    addLimitFlags(p->oiList, CObjInfo::OILIMITFLAGS_QUICKCOL);
            }
            continue;
        }

        if (isAction) {
            if (number == codes::ACT_STOP || number == codes::ACT_BOUNCE) {
                line.evgFlags |= CEventGroup::EVGFLAGS_STOPINGROUP;
                // The second cursor walks the stop's objects: the walks of
                // the pairs use the first.
                for (int oil = qual_GetFirstOiList2(evt->evtOiList); oil != -1; oil = qual_GetNextOiList2())
                    make_ColList1(line, rhPtr->rhOiList[static_cast<size_t>(oil)]->oilOi);
            } else if (number == codes::ACT_SHUFFLE) {
                line.evgFlags |= CEventGroup::EVGFLAGS_SHUFFLE;
            }
            continue;
        }

        switch (number) {
        case codes::EVENT_COLOBJECT:
        case codes::EVENT_OVERLAP: {
            const PARAM_OBJECT* other = objectParam(*evt, 0);
            if (other == nullptr) break;
            const bool collision = number == codes::EVENT_COLOBJECT;
            if (collision) {
                // Both directions are recorded, so the collision is found whichever of the two
                // objects moves.
                addColList(evt->evtOiList, evt->evtOi, other->oiList, other->oi);
                addColList(other->oiList, other->oi, evt->evtOiList, evt->evtOi);
            }
            // An overlap condition asks for collision tests but raises no event of its own, so
            // ONCOLLIDE is left to real collisions.
            const int flags =
                CObjInfo::OILIMITFLAGS_QUICKCOL | (collision ? CObjInfo::OILIMITFLAGS_ONCOLLIDE : 0);
            // QUICKEXT depends on the partner's type, not on the definition being flagged: a
            // sprite tested against a type that is not a real sprite gets it. The second call
            // mirrors this with the kinds swapped.
            addLimitFlags(evt->evtOiList,
                          flags | (isTypeRealSprite(other->type) ? 0 : CObjInfo::OILIMITFLAGS_QUICKEXT));
            addLimitFlags(other->oiList,
                          flags | (isTypeRealSprite(kind) ? 0 : CObjInfo::OILIMITFLAGS_QUICKEXT));
            break;
        }
        case codes::EVENT_ENTERPLAYAREA:
        case codes::EVENT_LEAVEPLAYAREA:
            addLimitFlags(evt->evtOiList, CObjInfo::OILIMITFLAGS_QUICKBORDER);
            break;
        case codes::EVENT_COLBACKDROP:
            addLimitFlags(evt->evtOiList, CObjInfo::OILIMITFLAGS_QUICKBACK);
            break;
        default:
            break;
        }
    }
}

// Turns the gathered lines and pairs into the definition's wrap mask, limit flags and stop list.
// It needs the dispatch lists built and colBuffer complete. A definition without movements keeps
// its fields as they are.
void CEventProgram::buildWrapAndLimits(CObjInfo& info) {
    if ((info.oilOEFlags & CObjectCommon::OEFLAG_MOVEMENTS) == 0) return;

    // Wrap: the leave-play-area lines of the definition that wrap an object
    // of its own kind.
    int wrap = 0;
    // The action code includes the type, so a wrap action on another kind of object in the same
    // line does not count.
    const int wrapAction = codes::code(codes::ACT_WRAP, info.oilType);
    if (const int list =
            12 <= blockSlots(info.oilType) ? listPointers[static_cast<size_t>(info.oilEvents + 12)] : 0) {
        // An offset of 0 means there is no list; otherwise the entries run up to a null pointer.
        for (int i = list; eventPointersGroup[static_cast<size_t>(i)] != nullptr; ++i) {
            const CEventGroup& line = *eventPointersGroup[static_cast<size_t>(i)];
            // eventPointersCnd runs parallel to eventPointersGroup and gives the position of the
            // listed condition within its line.
            const CEvent* cnd =
                line.evgEvents[static_cast<size_t>(eventPointersCnd[static_cast<size_t>(i)])].get();
            const int borders = cnd ? shortParam(*cnd, 0) : 0;
            for (size_t a = static_cast<size_t>(std::max(line.evgNCond, 0)); a < line.evgEvents.size(); ++a) {
                if (line.evgEvents[a] && line.evgEvents[a]->evtCode == wrapAction) {
                    // Borders add up over the lines: one line with 1 and another with 2 give 3. A
                    // second wrap action in the same line would add nothing, hence the break.
                    wrap |= borders;
                    break;
                }
            }
        }
    }
    info.oilWrap = wrap;

    // Limits: the pairs of the definition's handle.
    std::vector<int> run;
    for (size_t i = 0; i + 1 < colBuffer.size() && colBuffer[i] != -1; i += 2) {
        if (colBuffer[i] != info.oilOi) continue;
        const int value = colBuffer[i + 1];
        // Flags such as 0x8003 are merged whole, marker bit included, while a plain handle such as
        // 7 goes into the stop list once.
        if ((value & LIMIT_PAIR) != 0)
            info.oilLimitFlags |= value;
        else if (std::find(run.begin(), run.end(), value) == run.end())
            run.push_back(value);
    }
    if (!run.empty()) {
        // oilLimitList is an index into the buffer shared by all definitions, not a pointer, so
        // growth of the buffer cannot break it. With 4 entries present and handles 7 and 9 to add,
        // the list starts at 4, gets 7, 9, -1, and the next one starts at 7.
        info.oilLimitList = static_cast<int>(limitBuffer.size());
        limitBuffer.insert(limitBuffer.end(), run.begin(), run.end());
        limitBuffer.push_back(-1);
    }
}

// Hands the finished results to the objects that already exist, by following each definition's
// chain of slots. It has to come after flagPass and buildWrapAndLimits, because the flags and the
// wrap mask are copied by value.
void CEventProgram::copyIntoObjects() {
    const bool totalColMask =
        rhPtr->rhFrame != nullptr && (rhPtr->rhFrame->leFlags & CRunFrame::LEF_TOTALCOLMASK) != 0;
    for (const auto& infoPtr : rhPtr->rhOiList) {
        if (!infoPtr) continue;
        CObjInfo& info = *infoPtr;
        // The chain is bounded by the slots, whatever its links hold.
        int steps = static_cast<int>(rhPtr->rhObjectList.size());
        for (int slot = info.oilObject; slot >= 0 && steps-- > 0;) {
            CObject* object = objectAt(slot);
            if (object == nullptr) break;
            object->hoEvents = info.oilEvents;
            object->hoOiList = &info;
            object->hoLimitFlags = info.oilLimitFlags;
            if ((object->hoOEFlags & CObjectCommon::OEFLAG_MOVEMENTS) != 0 && object->rom)
                object->rom->rmWrapping = info.oilWrap;
            // No line tests this sprite for collisions, so its collision flag is switched off.
            if ((object->hoOEFlags & CObjectCommon::OEFLAG_SPRITES) != 0 &&
                (object->hoLimitFlags & CObjInfo::OILIMITFLAGS_QUICKCOL) == 0 && object->ros)
                object->ros->setColFlag(false);
            if ((object->hoOEFlags & CObjectCommon::OEFLAG_MANUALSLEEP) == 0) {
                // Cleared first so that a flag left from an earlier pass does not outlast the
                // lines that called for it.
                object->hoOEFlags &= ~CObjectCommon::OEFLAG_NEVERSLEEP;
                const int limits = object->hoLimitFlags;
                // Backdrop tests keep an object awake only in a frame with the total collision
                // mask, while object and border tests do so in any frame.
                if (((limits & CObjInfo::OILIMITFLAGS_QUICKBACK) != 0 && totalColMask) ||
                    (limits & (CObjInfo::OILIMITFLAGS_QUICKCOL | CObjInfo::OILIMITFLAGS_QUICKBORDER)) != 0)
                    object->hoOEFlags |= CObjectCommon::OEFLAG_NEVERSLEEP;
            }
            slot = object->hoNumNext;
        }
    }
}

// Scans the parameters of conditions and actions alike and merges what they ask for: values 1 and
// 2 found anywhere in the frame give 3, and no such parameter gives 0.
int CEventProgram::getCollisionFlags() const {
    constexpr int CM_OBSTACLE = 1;
    constexpr int CM_PLATFORM = 2;
    int flags = 0;
    for (const auto& line : events) {
        if (!line) continue;
        for (const auto& evt : line->evgEvents) {
            if (!evt) continue;
            for (const auto& param : evt->evtParams) {
                if (param->code != 43) continue;
                const auto* p = dynamic_cast<const PARAM_SHORT*>(param.get());
                if (p == nullptr) continue;
                if (p->value == 1) flags |= CM_OBSTACLE;
                if (p->value == 2) flags |= CM_PLATFORM;
            }
        }
    }
    return flags;
}
