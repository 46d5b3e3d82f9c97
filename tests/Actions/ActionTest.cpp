// Actions: the maker's choice by code, the global-value actions specialised
// at load, and the go-to-frame action.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <typeinfo>
#include <vector>

#include "Actions/ACT_ADDVARGDBL.h"
#include "Actions/ACT_ADDVARGINT.h"
#include "Actions/ACT_GOLEVEL.h"
#include "Actions/ACT_SETVARGDBL.h"
#include "Actions/ACT_SETVARGINT.h"
#include "Actions/ACT_SKIP.h"
#include "Actions/ACT_SUBVARGDBL.h"
#include "Actions/ACT_SUBVARGINT.h"
#include "Actions/CActExtension.h"
#include "Application/CRunApp.h"
#include "Events/EventBlockFixture.h"
#include "Events/RunFixture.h"
#include "Expressions/EXP_LONG.h"
#include "Params/PARAM_EXPRESSION.h"
#include "RunLoop/CRun.h"
#include "Services/CFile.h"
#include "writer/ByteWriter.h"

namespace {

using namespace runtest;
using writer::ActionDesc;

std::unique_ptr<CAct> read(const ActionDesc& d, std::vector<std::string>* lines = nullptr) {
    return eventtest::readRecord<CAct>(d, lines);
}

// Here c is the combined code that code(number, kind) builds, not the bare action number.
ActionDesc action(int32_t c, std::vector<writer::ParamDesc> params = {}) {
    ActionDesc d;
    d.code = c;
    d.params = std::move(params);
    return d;
}

// Builds the two parameters of a global-value action: the number of the value under code 50 and
// the expression under code 22. The end token is added here, so the cases list only the tokens
// that matter to them.
std::vector<writer::ParamDesc> operand(int number, std::vector<writer::TokenDesc> tokens) {
    tokens.push_back(writer::endToken());
    return {writer::param(50, writer::ParamShort{number}),
            writer::param(22, writer::ExpressionDesc{0, tokens})};
}

// Each row gives an action's number, kind and parameters with the class expected for them; a null
// class means that no action may come back. The same number can lead to different results by kind:
// 33 is skipped for OBJ_GAME but adds a double for SYS.
TEST(Actions, TheMakerChoosesByCodeThenByNumber) {
    struct Case {
        int number, kind;
        std::vector<writer::ParamDesc> params;
        const std::type_info* cls;
    } cases[] = {
        {0, SYS, {}, &typeid(ACT_SKIP)},
        {23, SYS, {}, &typeid(ACT_SKIP)},
        {24, SYS, {}, &typeid(ACT_SKIP)},
        {33, OBJ_GAME, {}, &typeid(ACT_SKIP)},
        {34, OBJ_GAME, {}, &typeid(ACT_SKIP)},
        {62, OBJ_SPR, {}, &typeid(ACT_SKIP)},
        {64, SYS, {}, &typeid(ACT_SKIP)},
        {67, OBJ_COUNTER, {}, &typeid(ACT_SKIP)},
        {27, SYS, operand(1, {writer::longToken(2)}), &typeid(ACT_SETVARGINT)},
        {29, SYS, operand(1, {writer::doubleToken(2)}), &typeid(ACT_SETVARGDBL)},
        {31, SYS, operand(1, {writer::longToken(2)}), &typeid(ACT_ADDVARGINT)},
        {33, SYS, operand(1, {writer::doubleToken(2)}), &typeid(ACT_ADDVARGDBL)},
        {35, SYS, operand(1, {writer::longToken(2)}), &typeid(ACT_SUBVARGINT)},
        {37, SYS, operand(1, {writer::doubleToken(2)}), &typeid(ACT_SUBVARGDBL)},
        {2, OBJ_GAME, {writer::param(26, writer::ParamShort{1})}, &typeid(ACT_GOLEVEL)},
        // A global-value action without its constant makes nothing.
        {27, SYS, operand(1, {writer::doubleToken(2)}), nullptr},
        {33, SYS, {writer::param(50, writer::ParamShort{1})}, nullptr},
        // Listed whole without a class.
        {1, SYS, {}, nullptr},
        {14, SYS, {}, nullptr},
        {5, OBJ_GAME, {}, nullptr},
        {0, -5, {}, nullptr},
        {88, OBJ_TEXT, {}, nullptr},
        // By number: 2 to 79 but the skipped ones have no class here.
        {12, OBJ_SPR, {}, nullptr},
        {79, OBJ_SPR, {}, nullptr},
        // The extension bridge: 0, 80 and above, negative numbers.
        {0, OBJ_SPR, {}, &typeid(CActExtension)},
        {80, 32, {}, &typeid(CActExtension)},
        {85, 9, {}, &typeid(CActExtension)},
        {-1, OBJ_SPR, {}, &typeid(CActExtension)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "number " << c.number << " kind " << c.kind);
        std::vector<std::string> lines;
        // lines starts empty for each row, so the counts below concern this one record alone.
        auto act = read(action(code(c.number, c.kind), c.params), &lines);
        if (c.cls == nullptr) {
            EXPECT_EQ(act, nullptr);
            // The line names the code in decimal.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(std::to_string(code(c.number, c.kind))), std::string::npos) << lines[0];
            continue;
        }
        ASSERT_NE(act, nullptr);
        EXPECT_EQ(typeid(*act), *c.cls);
        // Parameters stay with the action even when its class has taken its constant from them: a
        // global-value action still holds both after loading.
        EXPECT_EQ(act->evtParams.size(), c.params.size());
        EXPECT_TRUE(lines.empty());
    }
    // The extension number counts from 80, and the action number is read as unsigned 16 bits: 80
    // gives 0, while -1 reads as 65535 and gives 65455.
    CActExtension ext;
    ext.evtCode = code(80, 32);
    EXPECT_EQ(ext.extensionNumber(), 0);
    ext.evtCode = code(-1, 32);
    EXPECT_EQ(ext.extensionNumber(), 65535 - 80);
}

// Two records lie back to back. The first has no class, and create must still move the file past
// it, or the second would be read from the wrong place.
TEST(Actions, AMissingRecordIsSkippedAndTheNextReads) {
    writer::ByteWriter w;
    auto bad = action(code(1, SYS), {writer::param(3, writer::ParamShort{1})});
    bad.params[0].size = 0; // a data error if it were read
    writer::writeAction(w, bad);
    writer::writeAction(w, action(code(2, OBJ_GAME), {writer::param(26, writer::ParamShort{4})}));
    eventtest::Reader r(w.take());
    EXPECT_EQ(CAct::create(r.file, r.bytes.size()), nullptr);
    auto next = CAct::create(r.file, r.bytes.size());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(typeid(*next), typeid(ACT_GOLEVEL));
    // The pointer stands exactly at the end, so the second record was consumed whole and nothing
    // was left over.
    EXPECT_EQ(r.file.getFilePointer(), r.bytes.size());
}

TEST(Actions, GlobalValueActionsTakeTheirConstantAtLoad) {
    // The expression holds 3, a further token and 100, yet the expected value is 3: only the
    // leading constant is taken at load, and the rest of the expression is not evaluated.
    auto add = read(action(code(31, SYS), operand(5, {writer::longToken(3), writer::token(code(2, 0), {}),
                                                      writer::longToken(100)})));
    auto* a = dynamic_cast<ACT_ADDVARGINT*>(add.get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->num, 5);
    EXPECT_EQ(a->value, 3);
    auto set = read(action(code(29, SYS), operand(1000, {writer::doubleToken(-0.25)})));
    auto* s = dynamic_cast<ACT_SETVARGDBL*>(set.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->num, 1000);
    EXPECT_EQ(s->value, -0.25);
}

// Sets the fields directly and so tests execute without loading a record. The cast lets one helper
// serve both families: an INT action receives 10.0 as the integer 10.
template <class T> void run(World& w, int num, double value) {
    T a;
    a.num = num;
    a.value = static_cast<decltype(a.value)>(value);
    a.execute(&w.run);
}

TEST(Actions, GlobalValues) {
    World w;
    CRunApp& app = *w.app.app;
    // The steps build on each other: the integer 7 plus 0.5 becomes the double 7.5, and
    // subtracting the integer 10 leaves a double, -2.5, rather than turning the value back into an
    // integer.
    app.setGlobalValueIntAt(2, 7);
    run<ACT_ADDVARGDBL>(w, 2, 0.5);
    EXPECT_EQ(app.getGlobalValueAt(2).getType(), CValue::TYPE_DOUBLE);
    EXPECT_DOUBLE_EQ(app.getGlobalValueAt(2).getDouble(), 7.5);
    run<ACT_SUBVARGINT>(w, 2, 10);
    EXPECT_DOUBLE_EQ(app.getGlobalValueAt(2).getDouble(), -2.5);
    run<ACT_SUBVARGDBL>(w, 2, 0.5);
    EXPECT_DOUBLE_EQ(app.getGlobalValueAt(2).getDouble(), -3.0);

    // Integer addition wraps around at the top of the range and does not switch to a double.
    app.setGlobalValueIntAt(0, INT_MAX);
    run<ACT_ADDVARGINT>(w, 0, 1);
    EXPECT_EQ(app.getGlobalValueAt(0).getInt(), INT_MIN);
    EXPECT_EQ(app.getGlobalValueAt(0).getType(), CValue::TYPE_INT);

    // Adding to or subtracting from a text leaves it alone, whereas the set actions below replace
    // the value together with its type.
    app.getGlobalValueAt(4).forceString(u"text");
    run<ACT_ADDVARGINT>(w, 4, 1);
    run<ACT_SUBVARGDBL>(w, 4, 1.5);
    EXPECT_EQ(app.getGlobalValueAt(4).getString(), u"text");

    run<ACT_SETVARGDBL>(w, 4, 1.25);
    EXPECT_DOUBLE_EQ(app.getGlobalValueAt(4).getDouble(), 1.25);
    run<ACT_SETVARGINT>(w, 4, -8);
    EXPECT_EQ(app.getGlobalValueAt(4).getType(), CValue::TYPE_INT);
    EXPECT_EQ(app.getGlobalValueAt(4).getInt(), -8);

    // Beyond 1000: the set actions do nothing; add and subtract change the
    // value every such number shares.
    run<ACT_SETVARGINT>(w, 1001, 5);
    // Reads through a different number than the one written, 3000 after 1001, to show that the
    // ignored set did not reach the shared value either.
    EXPECT_EQ(app.getGlobalValueAt(3000).getInt(), 0);
    run<ACT_ADDVARGINT>(w, 2000, 5);
    EXPECT_EQ(app.getGlobalValueAt(65535).getInt(), 5);
}

// The frames' handles, 0, 5 and 2, differ from their positions, so a mix-up of handle and position
// would show. A handle is passed on as it is, while a frame number becomes a position with 0x8000
// added.
TEST(Actions, GoToAFrame) {
    writer::AppDesc d;
    d.frames.resize(3);
    d.frames[0].handle = 0;
    d.frames[1].handle = 5;
    d.frames[2].handle = 2;
    auto app = apptest::loadApp(d);
    CRun run(app.app.get(), nullptr);
    // With a handle the action gets a short parameter, otherwise number goes in as an expression.
    // An empty request means that the jump is refused. Numbers count from 1, so 4096 gives 4095 +
    // 0x8000 = 0x8FFF; with shift nothing is subtracted, and 2 gives 0x8002.
    struct Case {
        const char* name;
        std::optional<int> handle;
        int number;
        bool shift;
        std::optional<int> request;
    } cases[] = {
        {"number 1", std::nullopt, 1, false, 0x8000},
        {"number 4096", std::nullopt, 4096, false, 0x8FFF},
        {"number 0", std::nullopt, 0, false, std::nullopt},
        {"number 4097", std::nullopt, 4097, false, std::nullopt},
        {"number 2, frames counted from 0", std::nullopt, 2, true, 0x8002},
        {"a handle with a frame", 5, 0, false, 5},
        {"a handle without a frame", 3, 0, false, std::nullopt},
        {"a handle beyond the table", 40, 0, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ACT_GOLEVEL go;
        go.evtCode = code(2, OBJ_GAME);
        if (c.handle) {
            go.evtParams.push_back(shortParam(26, *c.handle));
        } else {
            // Builds by hand the expression that loading would produce: one integer constant, then
            // a plain CExp that closes the token list.
            auto e = std::make_unique<PARAM_EXPRESSION>();
            e->code = 22;
            auto n = std::make_unique<EXP_LONG>();
            n->code = 0xFFFF;
            n->value = c.number;
            e->tokens.push_back(std::move(n));
            e->tokens.push_back(std::make_unique<CExp>());
            go.evtParams.push_back(std::move(e));
        }
        // The application and the run are shared by all rows, so the shift flag and both quit
        // fields are set anew each time; otherwise a request from an earlier row could pass for
        // one of this row.
        app->bShiftFrameNumber = c.shift;
        run.rhQuit = 0;
        run.rhQuitParam = 0;
        go.execute(&run);
        if (c.request) {
            EXPECT_EQ(run.rhQuit, CRun::LOOPEXIT_GOTOLEVEL);
            EXPECT_EQ(run.rhQuitParam, *c.request);
        } else {
            // For a refused jump only rhQuit is tested, since its parameter has no meaning without
            // a request.
            EXPECT_EQ(run.rhQuit, 0);
        }
    }
}

} // namespace
