// Plug-in movements: the adapter forwarding to its module, the services a
// module is offered, the physics record, and the physics hooks that stand
// inert while no physics world runs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../Objects/ObjectFixture.h"
#include "Events/CEventProgram.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Expressions/EXP_EXTGETMASS.h"
#include "Extensions/CExtension.h"
#include "Movements/CMoveDefExtension.h"
#include "Movements/CMoveDefList.h"
#include "Movements/CMoveExtension.h"
#include "Movements/CMoveStatic.h"
#include "Movements/CRMvt.h"
#include "Movements/CRunMBase.h"
#include "OI/CObjectCommon.h"
#include "RunLoop/CRunBaseParent.h"
#include "Services/CFile.h"
#include "Services/CPoint.h"

using namespace objtest;

namespace {

// A module that notes what reaches it and answers what it is told.
class Probe : public CRunMvtExtension {
public:
    void initialize(CFile& file) override {
        unicode = file.isUnicode();
        while (file.remaining() > 0)
            params.push_back(file.readAByte());
    }
    bool move() override {
        ++moves;
        return moveAnswer;
    }
    void setXPosition(int x) override { notes.push_back("x " + std::to_string(x)); }
    void setDir(int d) override { notes.push_back("dir " + std::to_string(d)); }
    void setSpeed(int s) override { notes.push_back("speed " + std::to_string(s)); }
    void setAcc(int a) override { notes.push_back("acc " + std::to_string(a)); }
    void setDec(int d) override { notes.push_back("dec " + std::to_string(d)); }
    void set8Dirs(int m) override { notes.push_back("8dirs " + std::to_string(m)); }
    void setGravity(int g) override { notes.push_back("gravity " + std::to_string(g)); }
    void stop(bool own) override { notes.push_back(own ? "stop own" : "stop"); }
    void bounce(bool own) override { notes.push_back(own ? "bounce own" : "bounce"); }
    void kill() override { notes.push_back("kill"); }
    int getSpeed() override { return 11; }
    int getAcceleration() override { return 12; }
    int getDeceleration() override { return 13; }
    int getGravity() override { return 14; }
    double actionEntry(int action) override {
        notes.push_back("action " + std::to_string(action) + " " + std::to_string(getParam1()) + " " +
                        std::to_string(getParam2()));
        return 2.5;
    }

    bool unicode = false;
    std::vector<int> params;
    std::vector<std::string> notes;
    int moves = 0;
    bool moveAnswer = false;
};

writer::AppDesc plugInGame(const std::u16string& moduleName, bool withOther = false) {
    auto d = game();
    d.frames[0].virtualRect = writer::RectDesc{0, 0, 640, 480};
    d.images = {picture(0, 8, 8, 0, 0, kRed)};
    auto common = showing(0);
    writer::MovementDesc m;
    m.type = CMoveDef::MVTYPE_EXT;
    m.moduleName = moduleName + u".mvx";
    m.data = std::vector<uint8_t>(CMoveDefExtension::DATA_HEAD, 0);
    m.data.insert(m.data.end(), {7, 8, 9});
    common.movements = {m};
    d.objects = {active(0, common), active(1, showing(0))};
    d.frames[0].levelObjects = {placed(0, 0, 100, 100)};
    if (withOther) d.frames[0].levelObjects.push_back(placed(1, 1, 300, 200));
    return d;
}

// The frame's first object with the module installed in place of the
// static fallback, as a lookup that knew the name would have done.
template <class Module> struct WithModule {
    explicit WithModule(const std::u16string& name = u"Probe", std::unique_ptr<Module> m = nullptr)
        : p(plugInGame(name, true)) {
        o = p.object(0);
        if (!m) m = std::make_unique<Module>();
        module = m.get();
        module->init(o);
        auto made = std::make_unique<CMoveExtension>(std::move(m));
        adapter = made.get();
        o->rom->rmMovement = std::move(made);
        o->roc->rcMovementType = CMoveDef::MVTYPE_EXT;
        o->roc->rcChanged = false;
        o->roc->rcCheckCollides = false;
        adapter->init(o, o->hoCommon->ocMovements->moveList[0].get());
    }
    Played p;
    CObject* o = nullptr;
    Module* module = nullptr;
    CMoveExtension* adapter = nullptr;
};

TEST(PlugIn, WithoutAModuleTheObjectIsStaticAndWeighsNothing) {
    std::vector<std::string> lines;
    Played p(plugInGame(u"PhysicsStatic"), &lines);
    CObject* o = p.object(0);
    EXPECT_EQ(o->roc->rcMovementType, CMoveDef::MVTYPE_STATIC);
    EXPECT_NE(dynamic_cast<CMoveStatic*>(o->rom->rmMovement.get()), nullptr);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "*** Movement not found!"), 1);
    // Installed again: the line again.
    o->rom->selectMovement(o, 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "*** Movement not found!"), 2);

    EXP_EXTGETMASS mass;
    mass.oi = o->hoOi;
    mass.oiList = p.run().rhEvtProg->get_OiListOffset(o->hoOi, o->hoType);
    CRun& run = p.run();
    run.rh4PhysicsObject = true; // even in a physics frame: no physics module
    mass.evaluate(&run);
    EXPECT_EQ(run.evaluator->getCurrentResult().getType(), CValue::TYPE_DOUBLE);
    EXPECT_EQ(run.evaluator->getCurrentResult().getDouble(), 0.0);
}

TEST(PlugIn, TheAdapterForwardsToItsModule) {
    WithModule<Probe> w;
    Probe& m = *w.module;
    CMoveExtension& a = *w.adapter;
    CRCom& rc = *w.o->roc;
    // The parameters after the skipped head, in the application's mode.
    EXPECT_EQ(m.params, (std::vector<int>{7, 8, 9}));
    EXPECT_FALSE(m.unicode);
    EXPECT_TRUE(rc.rcChanged);
    EXPECT_TRUE(rc.rcCheckCollides);

    rc.rcChanged = false;
    a.move();
    EXPECT_FALSE(rc.rcChanged);
    w.p.g.tick(); // the game loop steps the module through the component
    EXPECT_EQ(m.moves, 2);
    m.moveAnswer = true;
    a.move();
    EXPECT_TRUE(rc.rcChanged);

    rc.rcChanged = rc.rcCheckCollides = false;
    a.setXPosition(40);
    EXPECT_TRUE(rc.rcChanged && rc.rcCheckCollides);
    a.setDir(5);
    a.setSpeed(300); // passed on unchanged
    a.setAcc(300);   // clamped
    a.setDec(-4);
    a.set8Dirs(0x55);
    a.setGravity(3);
    EXPECT_EQ(a.getSpeed(), 11);
    EXPECT_EQ(a.getAcc(), 12);
    EXPECT_EQ(a.getDec(), 13);
    EXPECT_EQ(a.getGravity(), 14);
    EXPECT_EQ(a.getDir(), rc.rcDir);

    // Stop and bounce are the object's own inside its own collision pass.
    a.stop();
    m.collisions();
    a.bounce();
    EXPECT_EQ(a.callMovement(CExp::NEXP_EXTGETMASS, 1.5), 2.5);
    EXPECT_EQ(a.callMovement2(9, 3, 4), 2.5);
    a.kill();
    EXPECT_EQ(m.notes, (std::vector<std::string>{"x 40", "dir 5", "speed 300", "acc 250", "dec 0", "8dirs 85",
                                                 "gravity 3", "stop", "bounce own",
                                                 "action 10752 1.500000 0.000000", "action 9 3.000000 4.000000",
                                                 "kill"}));
}

TEST(PlugIn, ServicesOfferedToModules) {
    WithModule<Probe> w;
    Probe& m = *w.module;
    CRun& run = w.p.run();
    CRCom& rc = *w.o->roc;

    rc.rcSpeed = 0;
    EXPECT_TRUE(w.adapter->stopped());
    rc.rcSpeed = 1;
    EXPECT_FALSE(w.adapter->stopped());

    run.playerInput.rhPlayer = {0x11, 0x22, 0x33, 0x44};
    EXPECT_EQ(m.getJoystick(0), 0x11);
    EXPECT_EQ(m.getJoystick(3), 0x44);
    EXPECT_EQ(m.getJoystick(4), 0);
    EXPECT_EQ(m.getJoystick(-1), 0);

    const int32_t seed = run.randomGenerator.rh3Graine;
    EXPECT_EQ(m.dirAtStart(0), 0);
    EXPECT_EQ(run.randomGenerator.rh3Graine, seed); // no draw
    EXPECT_EQ(m.dirAtStart(1 << 9), 9);

    m.animations(3);
    EXPECT_EQ(rc.rcAnim, 3);

    // The second object pasted as a solid backdrop at (300, 200), 8 x 8.
    run.activeToBackdrop(w.p.object(1), 1);
    EXPECT_FALSE(m.colMaskTestPoint(303, 203, -1, CRun::CM_TEST_OBSTACLE));
    EXPECT_TRUE(m.colMaskTestPoint(50, 50, -1, CRun::CM_TEST_OBSTACLE));
    EXPECT_FALSE(m.colMaskTestRect(295, 195, 10, 10, -1, CRun::CM_TEST_OBSTACLE));
    EXPECT_TRUE(m.colMaskTestRect(10, 10, 10, 10, -1, CRun::CM_TEST_OBSTACLE));

    // The move along rcDir at rcSpeed.
    rc.rcDir = 0;
    rc.rcSpeed = 8;
    const int x = w.o->hoX;
    EXPECT_FALSE(m.moveIt());
    EXPECT_GT(w.o->hoX, x);
}

TEST(PlugIn, AngleToDir) {
    const std::pair<double, int> cases[] = {
        {0, 0},    {360, 0},   {720, 0},    {11.25, 1},  {90, 8},   {359, 31},
        {-1, 31},  {-0.5, 31}, {-90, 24},   {-359.9, 0}, {1e300, 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& [angle, dir] : cases)
        EXPECT_EQ(CRunMvtExtension::AngleToDir(angle), dir) << angle;
}

TEST(PlugIn, ThePhysicsRecord) {
    CRunMBase r;
    EXPECT_EQ(r.CRunFactor, 0.373);
    r.SetStopFlag(true);
    r.InitBase(nullptr, CRunMBase::MTYPE_OBJECT);
    EXPECT_EQ(r.m_type, CRunMBase::MTYPE_OBJECT);
    EXPECT_FALSE(r.IsStop());
    EXPECT_FALSE(r.CreateBody());
    EXPECT_EQ(r.getAngle(), 0);

    // Without a platform the body would move at once: no request is kept.
    r.SetVelocity(1, 2);
    EXPECT_FALSE(r.m_setVFlag);
    r.m_platform = true;
    r.SetVelocity(1, 2);
    EXPECT_TRUE(r.m_setVFlag);
    EXPECT_EQ(r.m_setVX, 22.5);
    EXPECT_EQ(r.m_setVY, 45);

    // Only the requests whose flag is set are cleared.
    r.m_addVX = 5;
    r.ResetAddVelocity();
    EXPECT_FALSE(r.m_setVFlag);
    EXPECT_EQ(r.m_setVX, 0);
    EXPECT_EQ(r.m_addVX, 5);
    r.AddVelocity(3, 4);
    r.m_setVX = 7;
    r.ResetAddVelocity();
    EXPECT_FALSE(r.m_addVFlag);
    EXPECT_EQ(r.m_addVX, 0);
    EXPECT_EQ(r.m_addVY, 0);
    EXPECT_EQ(r.m_setVX, 7);
}

TEST(PhysicsHooks, InertWhileNoPhysicsWorldRuns) {
    WithModule<CRunMBase> w(u"physicsSTATIC");
    CRun& run = w.p.run();
    // Without the flag nothing is a physics movement.
    EXPECT_EQ(run.GetMBase(w.o), nullptr);
    EXPECT_FALSE(run.bodiesCreated);
    w.p.g.tick();
    EXPECT_FALSE(run.bodiesCreated);
    EXPECT_EQ(run.GetBase(), nullptr);
    EXPECT_TRUE(run.rh4PhysicsSearched);

    // Set by hand: the module is found by its name, ignoring case, and the
    // first loop makes the bodies once; without a base object nothing more.
    run.rh4PhysicsObject = true;
    EXPECT_EQ(run.GetMBase(w.o), w.module);
    EXPECT_EQ(run.GetMBase(nullptr), nullptr);
    w.o->hoFlags |= CObject::HOF_DESTROYED;
    EXPECT_EQ(run.GetMBase(w.o), nullptr);
    w.o->hoFlags &= ~CObject::HOF_DESTROYED;
    w.p.g.tick();
    EXPECT_TRUE(run.bodiesCreated);

    EXPECT_TRUE(CRun::isPhysicsModule(u"PhysicsBouncingBall"));
    EXPECT_FALSE(CRun::isPhysicsModule(u"Probe"));
    EXPECT_FALSE(CRun::isPhysicsModule(u""));
}

TEST(PhysicsHooks, TheLoopStartForgetsTheSearch) {
    Played p(plugInGame(u"Probe"));
    CRun& run = p.run();
    run.GetBase();
    run.bodiesCreated = true;
    run.f_InitLoop();
    EXPECT_FALSE(run.rh4PhysicsSearched);
    EXPECT_FALSE(run.bodiesCreated);
    EXPECT_EQ(run.rh4PhysicsBase, nullptr);
}

} // namespace

namespace {

// A physics base that notes the hooks reaching it.
class NotingBase : public CRunBaseParent {
public:
    bool rStartObject() override {
        notes->push_back("start");
        return false;
    }
    void rAddNormalObject(CObject* object) override { notes->push_back("normal " + std::to_string(object->hoNumber)); }
    std::vector<std::string>* notes = nullptr;
};

class NotingModule : public CRunMBase {
public:
    bool CreateBody() override {
        notes->push_back("body");
        return false;
    }
    void CreateJoint() override { notes->push_back("joint"); }
    double actionEntry(int action) override { return action == CExp::NEXP_EXTGETMASS ? 3.25 : 0; }
    std::vector<std::string>* notes = nullptr;
};

TEST(PhysicsHooks, BroughtToLifeTheFirstLoopMakesBodiesThenJoints) {
    std::vector<std::string> notes;
    auto module = std::make_unique<NotingModule>();
    module->notes = &notes;
    WithModule<NotingModule> w(u"PhysicsAxial", std::move(module));
    CRun& run = w.p.run();
    // The base: an extension object put in a free slot by hand.
    auto base = std::make_unique<NotingBase>();
    base->notes = &notes;
    NotingBase* baseExt = base.get();
    CExtension object(std::move(base));
    object.hoType = 32;
    object.hoIdentifier = CRun::BASEIDENTIFIER;
    object.hoNumber = 10;
    run.rhObjectList[10] = &object;
    ++run.rhNObjects;

    run.rh4PhysicsObject = true;
    run.f_InitLoop();
    run.rh4PhysicsObject = true;
    w.p.g.tick();
    w.p.g.tick();
    EXPECT_EQ(run.GetBase(), baseExt);
    // The module's object gets its body, the plain active object (slot 1)
    // goes to the base, then the joints; once a frame.
    EXPECT_EQ(notes, (std::vector<std::string>{"start", "body", "normal 1", "joint"}));

    // The mass token asks the physics movement.
    EXP_EXTGETMASS mass;
    mass.oi = w.o->hoOi;
    mass.oiList = run.rhEvtProg->get_OiListOffset(w.o->hoOi, w.o->hoType);
    mass.evaluate(&run);
    EXPECT_EQ(run.evaluator->getCurrentResult().getDouble(), 3.25);

    run.rhObjectList[10] = nullptr;
    --run.rhNObjects;
    run.rh4PhysicsObject = false;
    run.rh4PhysicsBase = nullptr;
}

} // namespace
