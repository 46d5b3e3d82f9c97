// Dispatch assembly at every frame start: the lines registered in lists
// keyed by system type or definition and condition number, plus the always
// list, so that an event finds its lines by one table read.
#include <algorithm>

#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "Expressions/EXP_STRING.h"
#include "OI/COI.h"
#include "Params/CParamExpression.h"
#include "Params/PARAM_OBJECT.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRun.h"
#include "Services/CServices.h"

namespace {

using codes::CODE_ONLOOP;
using codes::CODE_OR_FILTERED;
using codes::CODE_OR_LOGICAL;
using codes::CODE_STRING;
constexpr int ALWAYS_LIST = -1;

bool isOr(int code) {
    return code == CODE_OR_FILTERED || code == CODE_OR_LOGICAL;
}

// The string of an expression that is one string constant and the end.
const EXP_STRING* constantName(const CEvent& e) {
    if (e.evtParams.empty()) return nullptr;
    const auto* exp = dynamic_cast<const CParamExpression*>(e.evtParams[0].get());
    if (exp == nullptr || exp->tokens.size() != 2 || !exp->tokens[0] || !exp->tokens[1]) return nullptr;
    if (exp->tokens[0]->code != CODE_STRING || exp->tokens[1]->code != 0) return nullptr;
    return dynamic_cast<const EXP_STRING*>(exp->tokens[0].get());
}

} // namespace

void CEventProgram::assemblePrograms(CRun* run) {
    rhPtr = run;
    rh2ActionCount = 0;

    for (const auto& info : rhPtr->rhOiList) {
        if (!info || info->oilOi == -1) continue;
        info->oilActionCount = -1;
        info->oilLimitFlags = 0;
        info->oilLimitList = -1;
        info->oilColList.reset();
        // A new entry's stamp may equal the program's before any line ran:
        // its selection must then be empty, not slot 0.
        info->oilListSelected = -1;
        info->oilNumOfSelected = 0;
    }
    resolveQualifiers();
    colBuffer.clear();
    limitBuffer.clear();

    std::vector<CPosStartLoop> startLoops;
    for (const auto& line : events) {
        if (!line) continue;
        resolveReferences(*line, startLoops);
        flagPass(*line);
    }
    colBuffer.push_back(-1);

    buildDispatch(startLoops);

    for (const auto& info : rhPtr->rhOiList)
        if (info) buildWrapAndLimits(*info);

    // rhEvents and the definitions' bases are set by buildDispatch.
    copyIntoObjects();

    rhEventAlways = !eventPointersGroup.empty() && eventPointersGroup[0] != nullptr;
    colBuffer.clear();
    bReady = true;
}

void CEventProgram::buildDispatch(const std::vector<CPosStartLoop>& startLoops) {
    // Block bases: the system types -7 to -1, then one block per definition.
    int total = 0;
    std::array<int, COI::NUMBEROF_SYSTEMTYPES> systemBase{};
    for (int t = 0; t < COI::NUMBEROF_SYSTEMTYPES; ++t) {
        systemBase[static_cast<size_t>(t)] = total;
        total += nConditions[static_cast<size_t>(t)];
    }
    const size_t nDefs = rhPtr->rhOiList.size();
    for (size_t d = 0; d < nDefs; ++d) {
        CObjInfo* info = rhPtr->rhOiList[d].get();
        if (info == nullptr) continue;
        info->oilEvents = total;
        total += blockSlots(info->oilType);
    }
    rhEvents[0] = 0;
    for (int t = 1; t <= COI::NUMBEROF_SYSTEMTYPES; ++t)
        rhEvents[static_cast<size_t>(t)] = systemBase[static_cast<size_t>(COI::NUMBEROF_SYSTEMTYPES - t)];
    // One more slot: a system block's largest number falls on the first slot
    // of the next block, which no condition uses, or past the last block.
    listPointers.assign(static_cast<size_t>(total) + 1, 0);

    // Every registration of one condition, in order: the always list, then
    // the slots of its system type or of the definitions it names (and, for
    // a collision, of the other side's definitions not already named).
    // Numbers outside their block's slots register nowhere.
    auto registrations = [&](const CEvent& cnd, auto&& reg) {
        if ((cnd.evtFlags & CEvent::EVFLAGS_ALWAYS) != 0) reg(ALWAYS_LIST);
        const int kind = codes::kind(cnd.evtCode);
        const int n = -codes::number(cnd.evtCode);
        if (n < 1) return;
        if (kind < 0) {
            if (kind < COI::OBJ_PLAYER) return;
            const size_t t = static_cast<size_t>(kind + COI::NUMBEROF_SYSTEMTYPES);
            if (n <= nConditions[t]) reg(systemBase[t] + n);
            return;
        }
        std::vector<int> defs;
        for (int oil = qual_GetFirstOiList(cnd.evtOiList); oil != -1; oil = qual_GetNextOiList())
            defs.push_back(oil);
        if (n == 14) {
            if (const auto* other = cnd.evtParams.empty()
                                        ? nullptr
                                        : dynamic_cast<const PARAM_OBJECT*>(cnd.evtParams[0].get())) {
                std::vector<int> others;
                for (int oil = qual_GetFirstOiList(other->oiList); oil != -1; oil = qual_GetNextOiList())
                    if (std::find(defs.begin(), defs.end(), oil) == defs.end()) others.push_back(oil);
                defs.insert(defs.end(), others.begin(), others.end());
            }
        }
        for (int oil : defs) {
            const CObjInfo& info = *rhPtr->rhOiList[static_cast<size_t>(oil)];
            if (n <= blockSlots(info.oilType)) reg(info.oilEvents + n);
        }
    };

    // Walks the first-condition conditions of every line: the line's first
    // non-empty condition and the first after each OR.
    auto walk = [&](bool counting, auto&& onCondition) {
        const size_t nLines = std::min(events.size(), static_cast<size_t>(std::max(nEvents, 0)));
        for (size_t l = 0; l < nLines; ++l) {
            CEventGroup* line = events[l].get();
            if (line == nullptr) continue;
            bool first = true;
            int orCode = 0;
            if (counting)
                line->evgFlags &= ~(CEventGroup::EVGFLAGS_ORINGROUP | CEventGroup::EVGFLAGS_ORLOGICAL);
            const int nCond = std::min(line->evgNCond, static_cast<int>(line->evgEvents.size()));
            for (int c = 0; c < nCond; ++c) {
                CEvent* cnd = line->evgEvents[static_cast<size_t>(c)].get();
                if (cnd == nullptr) continue;
                if (first) onCondition(*line, *cnd, c);
                first = false;
                if (!isOr(cnd->evtCode)) continue;
                first = true;
                if (!counting) continue;
                line->evgFlags |= CEventGroup::EVGFLAGS_ORINGROUP;
                // Every OR of a line is of the sort of its first.
                if (orCode == 0)
                    orCode = cnd->evtCode;
                else
                    cnd->evtCode = orCode;
                if (orCode == CODE_OR_LOGICAL) line->evgFlags |= CEventGroup::EVGFLAGS_ORLOGICAL;
            }
        }
    };

    // Counting.
    std::vector<int> counts(listPointers.size(), 0);
    int alwaysCount = 0;
    walk(true, [&](CEventGroup&, const CEvent& cnd, int) {
        registrations(cnd, [&](int slot) {
            if (slot == ALWAYS_LIST)
                ++alwaysCount;
            else
                ++counts[static_cast<size_t>(slot)];
        });
    });

    // Offsets: the always list from 0, then each used slot's list, each
    // followed by its empty entry.
    int next = alwaysCount + 1;
    for (size_t s = 0; s < counts.size(); ++s) {
        if (counts[s] == 0) continue;
        listPointers[s] = next;
        next += counts[s] + 1;
    }
    eventPointersGroup.assign(static_cast<size_t>(next), nullptr);
    eventPointersCnd.assign(static_cast<size_t>(next), 0);

    // Filling.
    std::vector<int> writePos = listPointers;
    int alwaysPos = 0;
    walk(false, [&](CEventGroup& line, CEvent& cnd, int c) {
        registrations(cnd, [&](int slot) {
            int& pos = slot == ALWAYS_LIST ? alwaysPos : writePos[static_cast<size_t>(slot)];
            eventPointersGroup[static_cast<size_t>(pos)] = &line;
            eventPointersCnd[static_cast<size_t>(pos)] = c;
            ++pos;
        });
        if (cnd.evtCode != CODE_ONLOOP) return;

        // On-loop lines of loops named by a constant.
        bool hasOr = false;
        const int nCond = std::min(line.evgNCond, static_cast<int>(line.evgEvents.size()));
        for (int k = 0; k < nCond; ++k)
            if (line.evgEvents[static_cast<size_t>(k)] &&
                isOr(line.evgEvents[static_cast<size_t>(k)]->evtCode))
                hasOr = true;
        const EXP_STRING* name = constantName(cnd);
        if (name == nullptr) {
            complexOnLoop = true;
            return;
        }
        const std::u16string lower = CServices::toLower(name->string);
        auto start = std::find_if(startLoops.begin(), startLoops.end(), [&](const CPosStartLoop& s) {
            return CServices::compareStringsIgnoreCase(s.m_name, lower);
        });
        if (start == startLoops.end()) return;
        auto& loops = rhPtr->rh4PosOnLoop;
        auto loop = std::find_if(loops.begin(), loops.end(), [&](const CPosOnLoop& p) {
            return CServices::compareStringsIgnoreCase(p.m_name, lower);
        });
        if (loop == loops.end()) {
            loops.emplace_back(lower);
            loop = loops.end() - 1;
        }
        loop->addOnLoop(&line);
        loop->m_bOR = hasOr;
        start->m_expPtr->comparaison = static_cast<int>((loop - loops.begin() + 1) & 0xFFFF);
    });
}
