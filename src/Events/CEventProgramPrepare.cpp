// Program preparation at every frame start: the lines back to their
// start-of-frame state, the groups resolved, and the object references of
// the lines recomputed for the frame's list of definitions; and the size of
// a kind's dispatch block, which the assembly lays out and the runner and
// the stop lists index.
#include <algorithm>

#include "Actions/CAct.h"
#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "Events/CEventProgram.h"
#include "Events/CGroupFind.h"
#include "Events/EventCodes.h"
#include "Expressions/CExpOi.h"
#include "Expressions/EXP_STRING.h"
#include "Extensions/CExtLoader.h"
#include "Frame/CLO.h"
#include "Frame/CLOList.h"
#include "OI/COI.h"
#include "Params/CParamExpression.h"
#include "Params/CPosition.h"
#include "Params/PARAM_CREATE.h"
#include "Params/PARAM_EVERY.h"
#include "Params/PARAM_GROUP.h"
#include "Params/PARAM_GROUPOINTER.h"
#include "Params/PARAM_INT.h"
#include "Params/PARAM_OBJECT.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRun.h"

namespace {

using codes::CODE_ENDGROUP;
using codes::CODE_GROUP;
using codes::CODE_STARTLOOP;
using codes::CODE_STRING;

// A line without conditions gives 0, so its first action is never mistaken for a group marker. A
// nonzero result also proves that evgEvents[0] exists.
int firstCode(const CEventGroup& line) {
    if (line.evgNCond <= 0 || line.evgEvents.empty() || !line.evgEvents[0]) return 0;
    return line.evgEvents[0]->evtCode;
}

bool isGroupStart(const CEventGroup& line) {
    return firstCode(line) == CODE_GROUP;
}

bool isGroupEnd(const CEventGroup& line) {
    return firstCode(line) == CODE_ENDGROUP;
}

// Call this only on a line that isGroupStart accepted: the first event is read without a check.
PARAM_GROUP* groupParam(const CEventGroup& line) {
    const auto& params = line.evgEvents[0]->evtParams;
    return params.empty() ? nullptr : dynamic_cast<PARAM_GROUP*>(params[0].get());
}

// Bits outside the default mask are dropped, so the line ends with its default flags plus
// INACTIVE.
void markInactive(CEventGroup& line) {
    line.evgFlags = (line.evgFlags & CEventGroup::EVGFLAGS_DEFAULTMASK) | CEventGroup::EVGFLAGS_INACTIVE;
}

// The expressions whose object tokens the references follow; code 62 is
// not among them.
bool isResolvedExpression(int code) {
    switch (code) {
    case 15:
    case 22:
    case 23:
    case 27:
    case 28:
    case 45:
    case 46:
    case 52:
    case 53:
    case 54:
    case 59:
        return true;
    default:
        return false;
    }
}

} // namespace

// Works in three passes. The first resets the groups' states and notes where each group starts,
// the second switches off the lines of inactive groups, and the third resets the events and links
// group pointers. The group list must be complete before the third pass, since a line may name a
// group that starts further down.
void CEventProgram::prepareProgram() {
    const int n = static_cast<int>(events.size());
    std::vector<CGroupFind> groups;

    for (int i = 0; i < n; ++i) {
        CEventGroup* line = events[static_cast<size_t>(i)].get();
        if (line == nullptr) continue;
        line->evgFlags &= CEventGroup::EVGFLAGS_DEFAULTMASK;
        if (!isGroupStart(*line)) continue;
        if (PARAM_GROUP* g = groupParam(*line)) {
            groups.push_back(CGroupFind{g->grpId, i});
            // The current state is rebuilt from the INACTIVE flag, so a group starts the frame as
            // it was set up, whatever happened to it earlier.
            g->grpFlags &= ~(PARAM_GROUP::GRPFLAGS_PARENTINACTIVE | PARAM_GROUP::GRPFLAGS_GROUPINACTIVE);
            if ((g->grpFlags & PARAM_GROUP::GRPFLAGS_INACTIVE) != 0)
                g->grpFlags |= PARAM_GROUP::GRPFLAGS_GROUPINACTIVE;
        }
    }

    // The step is not fixed: an inactive group is jumped over as a whole, nested groups included,
    // so that the marks inactiveGroup made are not cleared by this loop.
    for (int i = 0; i < n;) {
        CEventGroup* line = events[static_cast<size_t>(i)].get();
        if (line == nullptr) {
            ++i;
            continue;
        }
        line->evgFlags &= CEventGroup::EVGFLAGS_DEFAULTMASK;
        if (isGroupStart(*line)) {
            if (PARAM_GROUP* g = groupParam(*line)) {
                // Only groups with active parents are reached here, because those inside an
                // inactive group are skipped.
                g->grpFlags &= ~PARAM_GROUP::GRPFLAGS_PARENTINACTIVE;
                if ((g->grpFlags & PARAM_GROUP::GRPFLAGS_GROUPINACTIVE) != 0) {
                    i = inactiveGroup(i);
                    continue;
                }
            }
        }
        ++i;
    }

    for (const auto& line : events) {
        if (!line || isGroupStart(*line) || isGroupEnd(*line)) continue;
        line->evgInhibit = 0;
        line->evgInhibitCpt = 0;
        for (size_t e = 0; e < line->evgEvents.size(); ++e) {
            CEvent* evt = line->evgEvents[e].get();
            if (evt == nullptr) continue;
            // Conditions fall back to their default flags, while actions lose just the two
            // run-time bits and keep the rest.
            if (static_cast<int>(e) < line->evgNCond)
                evt->evtFlags &= CEvent::EVFLAGS_DEFAULTMASK;
            else
                evt->evtFlags &= ~(CAct::ACTFLAGS_REPEAT | CEvent::EVFLAGS_NOTDONEINSTART);
            for (const auto& param : evt->evtParams) {
                if (auto* every = dynamic_cast<PARAM_EVERY*>(param.get()); every && param->code == 13) {
                    // The countdown starts again from the full delay.
                    every->compteur = every->delay;
                } else if (auto* ptr = dynamic_cast<PARAM_GROUPOINTER*>(param.get());
                           ptr && param->code == 39) {
                    // The pointer receives the index of the group's first line, and with duplicate
                    // ids the first group wins. An id that matches no group leaves the pointer
                    // unchanged.
                    auto it = std::find_if(groups.begin(), groups.end(),
                                           [&](const CGroupFind& g) { return g.id == ptr->id; });
                    if (it != groups.end()) ptr->pointer = it->evg;
                }
            }
        }
    }
}

// Switches off the group that starts at line i and returns the index of the line after its end,
// where the caller goes on. An index out of range returns the line count, which ends the caller's
// loop.
int CEventProgram::inactiveGroup(int i) {
    const int n = static_cast<int>(events.size());
    if (i < 0 || i >= n) return n;
    if (events[static_cast<size_t>(i)]) markInactive(*events[static_cast<size_t>(i)]);
    // Counting the open groups instead of recursing: groups may nest as
    // deep as the block has lines. A group whose end is missing takes the
    // lines up to the last.
    int open = 1;
    for (++i; i < n; ++i) {
        CEventGroup* line = events[static_cast<size_t>(i)].get();
        if (line == nullptr) continue;
        markInactive(*line);
        if (isGroupStart(*line)) {
            // A nested group is only told that its parent is inactive; its own GROUPINACTIVE state
            // is left alone, so the two can be told apart later.
            if (PARAM_GROUP* g = groupParam(*line)) g->grpFlags |= PARAM_GROUP::GRPFLAGS_PARENTINACTIVE;
            ++open;
        } else if (isGroupEnd(*line) && --open == 0) {
            return i + 1;
        }
    }
    return n;
}

// ---------------------------------------------------------------------------
// Object-list references

int CEventProgram::get_OiListOffset(int oi, int type) const {
    // A qualifier becomes its index in the qualifiers table with the qualifier bit set, so the
    // entry at index 2 gives 0x8002. The type must match too, because the same qualifier may be
    // listed for several kinds. Both handles are compared as 16-bit values, which makes 0x8002 and
    // -32766 equal.
    if ((oi & COI::OIFLAG_QUALIFIER) != 0) {
        for (size_t q = 0; q < qualifiers.size(); ++q)
            if (static_cast<int16_t>(qualifiers[q].qOi) == static_cast<int16_t>(oi) &&
                qualifiers[q].qType == type)
                return static_cast<int>(q) | COI::OIFLAG_QUALIFIER;
        return -1;
    }
    if (rhPtr == nullptr) return -1;
    for (size_t i = 0; i < rhPtr->rhOiList.size(); ++i)
        if (rhPtr->rhOiList[i] && rhPtr->rhOiList[i]->oilOi == oi) return static_cast<int>(i);
    // A handle that the frame does not use names no object.
    return -1;
}

// Brings a reference into the range 0 to 0xFFFF and checks that it leads to an existing entry,
// with -1 for anything else. The walks and qualifierOf rely on it before they index a table.
int CEventProgram::checkOiList(int oiList) const {
    // Both the signed and the unsigned reading of a 16-bit reference are accepted.
    if (oiList < -32768 || oiList > 0xFFFF) return -1;
    // -32766 becomes 0x8002, qualifier index 2. An unresolved -1 becomes 0xFFFF, index 0x7FFF,
    // which the size test below turns away in any table of ordinary size.
    const int v = oiList & 0xFFFF;
    if ((v & COI::OIFLAG_QUALIFIER) != 0) {
        const int q = v & 0x7FFF;
        return q < static_cast<int>(qualToOiList.size()) ? v : -1;
    }
    if (rhPtr == nullptr) return -1;
    // An index is good only below both counts and when its slot is filled.
    const int count = std::min(rhPtr->rhMaxOI, static_cast<int>(rhPtr->rhOiList.size()));
    return v < count && rhPtr->rhOiList[static_cast<size_t>(v)] ? v : -1;
}

// Null for a plain or unresolved reference. The pointer leads into qualToOiList, so it must not be
// kept across resolveQualifiers, which rebuilds that table.
CQualToOiList* CEventProgram::qualifierOf(int oiList) const {
    const int v = checkOiList(oiList);
    if (v < 0 || (v & COI::OIFLAG_QUALIFIER) == 0) return nullptr;
    return const_cast<CQualToOiList*>(&qualToOiList[static_cast<size_t>(v & 0x7FFF)]);
}

// Starts a walk over the definitions behind a reference and returns the first list index, or -1 if
// there is none. The position is kept in the program itself, so only one such walk can be under
// way at a time; a nested walk needs the second cursor.
int CEventProgram::qual_GetFirstOiList(int oiList) {
    const int v = checkOiList(oiList);
    // Reset before the early returns: after a plain reference, the next call to qual_GetNextOiList
    // then ends the walk instead of continuing an older one.
    qualOilPtr = -1;
    if (v < 0) return -1;
    if ((v & COI::OIFLAG_QUALIFIER) == 0) return v;
    qualOilPtr = v & 0x7FFF;
    qualOilPos = 0;
    return qual_GetNextOiList();
}

int CEventProgram::qual_GetNextOiList() {
    if (qualOilPtr < 0 || qualOilPtr >= static_cast<int>(qualToOiList.size())) return -1;
    const auto& list = qualToOiList[static_cast<size_t>(qualOilPtr)].qoiList;
    // The list holds pairs of handle and index, and the walk returns the second of each. A list of
    // 12, 0, 15, 3 yields 0, then 3, then -1.
    if (qualOilPos + 1 >= static_cast<int>(list.size())) return -1;
    const int oil = list[static_cast<size_t>(qualOilPos + 1)];
    qualOilPos += 2;
    return oil;
}

// The same walk with a cursor of its own, for an outer loop whose body uses the first one, as in
// flagPass.
int CEventProgram::qual_GetFirstOiList2(int oiList) {
    const int v = checkOiList(oiList);
    qualOilPtr2 = -1;
    if (v < 0) return -1;
    if ((v & COI::OIFLAG_QUALIFIER) == 0) return v;
    qualOilPtr2 = v & 0x7FFF;
    qualOilPos2 = 0;
    return qual_GetNextOiList2();
}

int CEventProgram::qual_GetNextOiList2() {
    if (qualOilPtr2 < 0 || qualOilPtr2 >= static_cast<int>(qualToOiList.size())) return -1;
    const auto& list = qualToOiList[static_cast<size_t>(qualOilPtr2)].qoiList;
    if (qualOilPos2 + 1 >= static_cast<int>(list.size())) return -1;
    const int oil = list[static_cast<size_t>(qualOilPos2 + 1)];
    qualOilPos2 += 2;
    return oil;
}

// Lists the definitions that belong to each qualifier. Entry q has to match qualifiers[q], because
// get_OiListOffset encodes that index in the references, so entries without members are kept.
// Walks over qualifiers give nothing until this has run.
void CEventProgram::resolveQualifiers() {
    qualToOiList.clear();
    // The table stays empty, and checkOiList then refuses every qualifier reference.
    if (nQualifiers <= 0) return;
    qualToOiList.resize(qualifiers.size());
    for (size_t q = 0; q < qualifiers.size(); ++q) {
        const int number = qualifiers[q].qOi & 0x7FFF;
        CQualToOiList& entry = qualToOiList[q];
        for (size_t i = 0; i < rhPtr->rhOiList.size(); ++i) {
            const CObjInfo* info = rhPtr->rhOiList[i].get();
            if (info == nullptr || info->oilType != qualifiers[q].qType) continue;
            for (int slot : info->oilQualifiers) {
                // -1 closes the definition's own list of qualifiers.
                if (slot == -1) break;
                if (slot != number) continue;
                // The handle goes first and the list index second, the order that addColList and
                // both walks expect.
                entry.qoiList.push_back(info->oilOi);
                entry.qoiList.push_back(static_cast<int>(i));
            }
        }
        entry.qoiActionCount = -1;
    }
}

// Recomputes the references of one line: those of its events, of their parameters and of the
// object tokens in expressions. rhOiList and qualifiers must already describe the frame, or the
// references come out as -1. Loop starts with a fixed name are gathered in startLoops on the way.
void CEventProgram::resolveReferences(CEventGroup& line, std::vector<CPosStartLoop>& startLoops) {
    for (size_t e = 0; e < line.evgEvents.size(); ++e) {
        CEvent* evt = line.evgEvents[e].get();
        if (evt == nullptr) continue;
        evt->evtFlags &= ~CEvent::EVFLAGS_BADOBJECT;
        const int kind = codes::kind(evt->evtCode);
        // Events with a negative kind belong to no object, so their evtOiList is not touched.
        if (kind >= 0) evt->evtOiList = get_OiListOffset(evt->evtOi, kind);

        if (static_cast<int>(e) >= line.evgNCond && evt->evtCode == CODE_STARTLOOP &&
            !evt->evtParams.empty()) {
            if (auto* name = dynamic_cast<CParamExpression*>(evt->evtParams[0].get())) {
                name->comparaison = 0;
                // Only a name made of a single string token and the closing token is known in
                // advance. A name joined from several parts has more tokens and is not gathered.
                if (name->tokens.size() == 2 && name->tokens[0] && name->tokens[0]->code == CODE_STRING &&
                    name->tokens[1] && name->tokens[1]->code == 0)
                    if (auto* s = dynamic_cast<EXP_STRING*>(name->tokens[0].get()))
                        startLoops.push_back(CPosStartLoop{s->string, name});
            }
        }

        for (const auto& param : evt->evtParams) {
            CParam* p = param.get();
            switch (p->code) {
            case 25:
                if (auto* i = dynamic_cast<PARAM_INT*>(p)) i->value = 0;
                break;
            case 21:
                if (auto* c = dynamic_cast<PARAM_CREATE*>(p)) {
                    // A qualifier names no single definition, so there is no one frame object to
                    // link to.
                    if ((evt->evtOi & COI::OIFLAG_QUALIFIER) != 0) {
                        c->cdpHFII = -1;
                    } else if (rhPtr->rhFrame != nullptr && rhPtr->rhFrame->LOList) {
                        CLOList& los = *rhPtr->rhFrame->LOList;
                        for (CLO* lo = los.first_LevObj(); lo != nullptr; lo = los.next_LevObj()) {
                            // The first frame object with the event's handle supplies the link; if
                            // there is none, cdpHFII keeps its value.
                            if (lo->loOiHandle == evt->evtOi) {
                                c->cdpHFII = lo->loHandle;
                                break;
                            }
                        }
                    }
                }
                // A creation parameter also holds a position, whose parent object has to be
                // resolved like the others.
                [[fallthrough]];
            case 9:
            case 16:
            case 18:
                // -1 means that the position is not relative to an object, and there is no
                // reference to compute.
                if (auto* pos = dynamic_cast<CPosition*>(p); pos && pos->posOINUMParent != -1)
                    pos->posOiList = get_OiListOffset(pos->posOINUMParent, pos->posTypeParent);
                break;
            case 1:
                if (auto* o = dynamic_cast<PARAM_OBJECT*>(p)) o->oiList = get_OiListOffset(o->oi, o->type);
                break;
            default:
                if (!isResolvedExpression(p->code)) break;
                if (auto* exp = dynamic_cast<CParamExpression*>(p)) {
                    for (const auto& token : exp->tokens) {
                        auto* objectToken = dynamic_cast<CExpOi*>(token.get());
                        if (objectToken == nullptr) continue;
                        const int tokenKind = codes::kind(objectToken->code);
                        // Tokens of kind 0 or below are skipped, a stricter test than the one for
                        // events, which lets kind 0 through.
                        if (tokenKind > 0) objectToken->oiList = get_OiListOffset(objectToken->oi, tokenKind);
                    }
                }
                break;
            }
        }
    }
}

// Gives a kind's own condition count plus the common events and one more slot. The layout and
// every reader of the blocks must use this same figure, or list offsets would run into the next
// block.
int CEventProgram::blockSlots(int type) const {
    if (type < CExtLoader::JTV_BASE) {
        // The table is shifted by 7, so type 2 reads entry 9. Negative types and those beyond the
        // table count no conditions of their own.
        const int own =
            type >= 0 && type + 7 < NUMBEROF_CONDITION_TYPES ? nConditions[static_cast<size_t>(type + 7)] : 0;
        return own + codes::EVENTS_EXTBASE + 1;
    }
    int own = 0;
    // Extension kinds are counted from JTV_BASE, so the second one reads counts[1]. Without a
    // loader or an entry, the block still has its common slots.
    if (rhPtr != nullptr && rhPtr->rhApp != nullptr && rhPtr->rhApp->extLoader) {
        const auto& counts = rhPtr->rhApp->extLoader->numOfConditions;
        const size_t index = static_cast<size_t>(type - CExtLoader::JTV_BASE);
        if (index < counts.size()) own = std::max(counts[index], 0);
    }
    return own + codes::EVENTS_EXTBASE + 1;
}
