// A frame's run built by hand for the event machinery: definitions in
// rhOiList, objects chained newest first, and lines made of small test
// conditions and actions, so each test shows its case in a few lines.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../Application/AppFixture.h"
#include "Actions/CAct.h"
#include "Conditions/CCnd.h"
#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "Objects/CObject.h"
#include "Params/PARAM_GROUP.h"
#include "Params/PARAM_OBJECT.h"
#include "Params/PARAM_SHORT.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRun.h"

namespace runtest {

constexpr int SYS = -1;
constexpr int OBJ_KEYBOARD = -6;
constexpr int OBJ_PLAYER = -7;
constexpr int OBJ_GAME = -3;
constexpr int OBJ_SPR = 2;
constexpr int OBJ_TEXT = 3;
constexpr int OBJ_COUNTER = 7;

using codes::code;

// A condition on the objects of handle oi (a definition, or 0x8000 | n for
// qualifier n; the assembly resolves it) that keeps the selected objects
// that pass keep (all of them by default) and holds when any remain. With raise set,
// eva1 instead selects the object that raised the event. Every evaluation
// is written to log (when given) as name.
class TestCnd : public CCnd {
public:
    TestCnd(int c, int oi = 0, std::function<bool(CObject*)> keep = {}) : keep_(std::move(keep)) {
        evtCode = c;
        evtOi = static_cast<int16_t>(oi);
        evtOiList = -1;
    }
    bool eva1(CRun* rhPtr, CObject* object) override {
        if (raise && object != nullptr) {
            note("eva1");
            rhPtr->rhEvtProg->evt_AddCurrentObject(object);
            return true;
        }
        return evaluate(rhPtr, "eva1");
    }
    bool eva2(CRun* rhPtr) override { return evaluate(rhPtr, "eva2"); }

    // A fixed answer, selecting nothing, when set.
    std::optional<bool> answer;
    // Holds when no object is left, as a negated test does.
    bool negated = false;
    bool raise = false;
    std::string name;
    std::vector<std::string>* log = nullptr;

private:
    void note(const char* how) {
        if (log) log->push_back(name + "." + how);
    }
    bool evaluate(CRun* rhPtr, const char* how) {
        note(how);
        if (answer) return *answer;
        CEventProgram& p = *rhPtr->rhEvtProg;
        CObject* o = p.evt_FirstObject(evtOiList);
        int count = p.evtNSelectedObjects;
        for (; o != nullptr; o = p.evt_NextObject()) {
            if (!keep_ || keep_(o)) continue;
            --count;
            p.evt_DeleteCurrentObject();
        }
        return negated ? count == 0 : count != 0;
    }
    std::function<bool(CObject*)> keep_;
};

// An action that records what it serves: its object of handle oi in each
// pass (by slot, -1 for none), or just its runs for a system kind.
class TestAct : public CAct {
public:
    TestAct(int c, int oi = 0) {
        evtCode = c;
        evtOi = static_cast<int16_t>(oi);
        evtOiList = -1;
    }
    void execute(CRun* rhPtr) override {
        CEventProgram& p = *rhPtr->rhEvtProg;
        if (codes::kind(evtCode) < 0) {
            served.push_back(-1);
        } else {
            CObject* o = p.get_ActionObjects(this);
            served.push_back(o ? o->hoNumber : -1);
        }
        // An object parameter is served by its own cursor.
        if (!evtParams.empty())
            if (const auto* other = dynamic_cast<const PARAM_OBJECT*>(evtParams[0].get())) {
                CObject* o = p.get_ParamActionObjects(other->oiList, this);
                servedParam.push_back(o ? o->hoNumber : -1);
            }
        if (then) then(rhPtr);
    }
    std::vector<int> served;
    std::vector<int> servedParam;
    std::function<void(CRun*)> then;
};

struct World {
    World() : app(apptest::loadApp(writer::AppDesc{})), run(app.app.get(), nullptr) {
        app->initGlobal();
        run.rhEvtProg = &prog;
        run.rhObjectList.assign(300, nullptr);
        run.rhMaxObjects = 300;
        // Room for every number the tests use, in every block.
        prog.nConditions.fill(20);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A definition of rhOiList; answers its index.
    int definition(int oi, int type, std::vector<int> qualifierNumbers = {}, int oeFlags = 0) {
        auto info = std::make_unique<CObjInfo>();
        info->oilOi = oi;
        info->oilType = type;
        info->oilObject = -1;
        info->oilOEFlags = oeFlags;
        for (size_t i = 0; i < qualifierNumbers.size() && i < info->oilQualifiers.size(); ++i)
            info->oilQualifiers[i] = qualifierNumbers[i];
        run.rhOiList.push_back(std::move(info));
        run.rhMaxOI = static_cast<int>(run.rhOiList.size());
        return run.rhMaxOI - 1;
    }
    // A new object of definition oil in the next free slot, at the head of
    // its chain.
    CObject* object(int oil, int oeFlags = 0) {
        CObjInfo& info = *run.rhOiList[static_cast<size_t>(oil)];
        auto o = std::make_unique<CObject>();
        o->hoNumber = static_cast<int>(objects.size());
        o->hoOi = info.oilOi;
        o->hoType = info.oilType;
        o->hoOiList = &info;
        o->hoOEFlags = oeFlags;
        o->hoNumNext = info.oilObject >= 0 ? info.oilObject : static_cast<int>(0x80000000u);
        info.oilObject = o->hoNumber;
        ++info.oilNObjects;
        run.rhObjectList[static_cast<size_t>(o->hoNumber)] = o.get();
        ++run.rhNObjects;
        objects.push_back(std::move(o));
        return objects.back().get();
    }
    // A qualifier table entry for qualifier number n of a kind.
    void qualifier(int n, int type) {
        prog.qualifiers.push_back(CLoadQualifiers{static_cast<int16_t>(0x8000 | n), type});
        prog.nQualifiers = static_cast<int>(prog.qualifiers.size());
    }

    CEventGroup& line(std::vector<std::unique_ptr<CCnd>> conditions,
                      std::vector<std::unique_ptr<CAct>> actions, int flags = 0) {
        auto g = std::make_unique<CEventGroup>();
        g->evgNCond = static_cast<int>(conditions.size());
        g->evgNAct = static_cast<int>(actions.size());
        g->evgFlags = flags;
        for (auto& c : conditions)
            g->evgEvents.push_back(std::move(c));
        for (auto& a : actions)
            g->evgEvents.push_back(std::move(a));
        prog.events.push_back(std::move(g));
        prog.nEvents = static_cast<int>(prog.events.size());
        return *prog.events.back();
    }

    void assemble() {
        prog.prepareProgram();
        prog.assemblePrograms(&run);
    }

    apptest::LoadedApp app;
    CEventProgram prog;
    CRun run;
    std::vector<std::unique_ptr<CObject>> objects;
};

// Slots of the selection of definition oil as it stands for the current
// evaluation.
inline std::vector<int> selection(World& w, int oil) {
    const CObjInfo& info = *w.run.rhOiList[static_cast<size_t>(oil)];
    std::vector<int> slots;
    if (info.oilEventCount != w.prog.rh2EventCount) return {-2}; // untouched
    for (int s = info.oilListSelected; s >= 0; s = w.run.rhObjectList[static_cast<size_t>(s)]->hoNextSelected)
        slots.push_back(s);
    return slots;
}

inline std::unique_ptr<CParam> objectParam(int oi, int type) {
    auto p = std::make_unique<PARAM_OBJECT>();
    p->code = 1;
    p->oi = static_cast<int16_t>(oi);
    p->type = type;
    p->oiList = -1;
    return p;
}

inline std::unique_ptr<CParam> shortParam(int code, int value) {
    auto p = std::make_unique<PARAM_SHORT>();
    p->code = code;
    p->value = value;
    return p;
}

inline std::unique_ptr<CParam> groupParam(int id, int flags) {
    auto p = std::make_unique<PARAM_GROUP>();
    p->code = 38;
    p->grpId = id;
    p->grpFlags = flags;
    return p;
}

// e with the parameters added, in order.
template <class E, class... P> std::unique_ptr<E> with(std::unique_ptr<E> e, std::unique_ptr<P>... params) {
    (e->evtParams.push_back(std::move(params)), ...);
    e->evtNParams = static_cast<int>(e->evtParams.size());
    return e;
}

// A condition of a system kind that holds.
inline std::unique_ptr<TestCnd> yes(int c) {
    auto cnd = std::make_unique<TestCnd>(c);
    cnd->answer = true;
    return cnd;
}

template <class T, class... Args> std::unique_ptr<T> make(Args&&... args) {
    return std::make_unique<T>(std::forward<Args>(args)...);
}

inline std::vector<std::unique_ptr<CCnd>> conditions() {
    return {};
}
template <class... T> std::vector<std::unique_ptr<CCnd>> conditions(std::unique_ptr<T>... c) {
    std::vector<std::unique_ptr<CCnd>> v;
    (v.push_back(std::move(c)), ...);
    return v;
}
inline std::vector<std::unique_ptr<CAct>> actions() {
    return {};
}
template <class... T> std::vector<std::unique_ptr<CAct>> actions(std::unique_ptr<T>... a) {
    std::vector<std::unique_ptr<CAct>> v;
    (v.push_back(std::move(a)), ...);
    return v;
}

} // namespace runtest
