// The question object: the dialog's sizes from the measured texts, the
// pause it holds, the answer read by a press and a release on one button,
// the events it pushes and where it draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Events/CEventProgram.h"
#include "Events/CPushedEvent.h"
#include "Events/EventCodes.h"
#include "OI/CDefText.h"
#include "OI/COI.h"
#include "ObjectFixture.h"
#include "Objects/CQuestion.h"

namespace {

using Size = CQuestion::TextSize;

TEST(QuestionLayout, SizesFollowTheMeasuredTexts) {
    const struct Case {
        const char* what;
        std::vector<Size> answers; // entry 0 unused
        Size question;
        // The expected numbers fit these rules. A field is its text plus 28, at least 64; the
        // dialog is the widest field or question plus 28. Heights are one and a half times the
        // text, at least 4, and the gap is a quarter of the answer height, at least 2. The total
        // adds question, answers, one gap more than there are answers, and 5: 15 + 2 x 15 + 3 x 3
        // + 5 = 59.
        int width, answerHeight, gap, questionHeight, height;
        std::vector<int> fieldWidths;
    } cases[] = {
        {"answers 20 and 50 wide, 10 high", {{}, {20, 10}, {50, 10}}, {78, 10}, 106, 15, 3, 15, 59, {0, 64, 78}},
        {"3 answers under a question of 15", {{}, {20, 10}, {20, 10}, {20, 10}}, {40, 10}, 92, 15, 3, 15, 77,
         {0, 64, 64, 64}},
        {"a wide question widens the dialog", {{}, {20, 10}}, {200, 30}, 228, 15, 3, 45, 71, {0, 64}},
        {"tiny texts keep the least sizes", {{}, {1, 1}}, {1, 1}, 92, 4, 2, 4, 17, {0, 64}},
        {"texts of any size count at most 2^20 pixels", {{}, {1e12, 1e12}}, {1e12, -1e12}, 1048632, 1572864,
         393216, 1572864, 3932165, {0, 1048604}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CQuestion::Layout l = CQuestion::layout(c.answers, c.question);
        EXPECT_EQ(l.width, c.width);
        EXPECT_EQ(l.answerHeight, c.answerHeight);
        EXPECT_EQ(l.gap, c.gap);
        EXPECT_EQ(l.questionHeight, c.questionHeight);
        EXPECT_EQ(l.height, c.height);
        EXPECT_EQ(l.answerFieldWidths, c.fieldWidths);
    }
    // Answers count from 1, so 39 is the question's 15, the first answer's 15 and three gaps of 3.
    EXPECT_EQ(CQuestion::layout({{}, {20, 10}, {20, 10}, {20, 10}}, {40, 10}).answerTop(2), 39);
}

// The dialog's top left corner. The boxes in rcA are relative to it, so the tests add these
// offsets to get display coordinates.
constexpr int kQuestionX = 100;
constexpr int kQuestionY = 50;

// A frame holding one question: "Which?" with the answers "Red" (right),
// "Blue" and "Green".
writer::AppDesc questionGame() {
    writer::AppDesc d = objtest::game();
    // The record's default options (movements, animations, values and
    // sprites) give the question components it does not use.
    writer::ObjectCommonDesc c;
    // Entry 0 is the question and the rest are answers numbered from 1, the same numbering that
    // rcA, currentDown and the answer event use. TSF_CORRECT on entry 1 decides which verdict
    // follows.
    c.texts = writer::TextBlockDesc{0, 0,
                                    {{-1, 0, 0, u"Which?"},
                                     {-1, CDefText::TSF_CORRECT, 0, u"Red"},
                                     {-1, 0, 0, u"Blue"},
                                     {-1, 0, 0, u"Green"}}};
    writer::ObjectInfoDesc oi;
    oi.handle = 1;
    oi.type = COI::OBJ_QUEST;
    oi.properties = writer::objectCommonRecord(c, false);
    d.objects.push_back(oi);
    d.frames[0].levelObjects.push_back(objtest::placed(0, 1, kQuestionX, kQuestionY));
    return d;
}

struct Asking {
    Asking() : p(questionGame()) {}
    // Valid only while the object exists: slot 0 becomes null one loop after an answer is chosen,
    // and the cast's result is dereferenced unchecked.
    CQuestion& question() const { return *dynamic_cast<CQuestion*>(p.object(0)); }
    // The middle of answer i on the display.
    void pointAt(int answer) {
        // The middle keeps clear of the edges, which do not all belong to the answer. An answer
        // number without a box makes at() throw.
        const CRect& box = question().rcA.at(static_cast<size_t>(answer));
        p.g.app->onMouseMove(kQuestionX + (box.left + box.right) / 2, kQuestionY + (box.top + box.bottom) / 2);
    }
    void press() {
        // The tick lets the question see the button down before release() lifts it; a choice needs
        // both states, one after the other.
        p.g.app->onMouseDown();
        p.g.tick();
    }
    void release() {
        p.g.app->onMouseUp();
        p.g.tick();
    }
    std::vector<std::pair<int, int>> pushed() const {
        std::vector<std::pair<int, int>> out;
        // The list may be absent when nothing was pushed, which gives an empty result. Pairs are
        // copied out in push order, so a test can compare them as plain values.
        if (const auto& list = p.run().rhEvtProg->rh2PushedEvents)
            for (const CPushedEvent& e : *list)
                out.emplace_back(e.code, e.param);
        return out;
    }
    objtest::Played p;
};

TEST(Question, ItsFirstHandlePausesTheFrameAndOpensTheDialog) {
    Asking a;
    EXPECT_EQ(a.p.run().rh2PauseCompteur, 1);
    EXPECT_EQ(a.p.run().questionObjectOn.get(a.p.run()), &a.question());
    EXPECT_FALSE(a.question().hoCallRoutine);
    const int loops = a.p.run().rhLoopCount;
    a.p.g.tick(3);
    EXPECT_EQ(a.p.run().rhLoopCount, loops) << "no game loop while it asks";
    // Three answers plus the unused entry 0, which keeps the index equal to the answer number.
    ASSERT_EQ(a.question().rcA.size(), 4u);
    EXPECT_EQ(a.question().rcA[1].left, 14);
}

TEST(Question, APressAndAReleaseOnOneAnswerChooseIt) {
    const struct Case {
        int answer;
        int verdict;
    } cases[] = {
        {1, codes::EVENT_QUESTION_RIGHT},
        {2, codes::EVENT_QUESTION_WRONG},
        {3, codes::EVENT_QUESTION_WRONG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Asking a;
        a.pointAt(c.answer);
        a.press();
        EXPECT_EQ(a.question().currentDown, c.answer);
        a.release();
        EXPECT_EQ(a.p.run().rh2PauseCompteur, 0) << "resumed";
        EXPECT_TRUE(a.p.run().questionObjectOn.empty());
        EXPECT_EQ(a.question().backSprite, nullptr) << "dialog removed";
        // The answer event comes first and carries the number chosen; the verdict follows with
        // parameter 0. They are read before the next tick, which destroys the object.
        const std::vector<std::pair<int, int>> expected = {{codes::EVENT_QUESTION_ANSWER, c.answer},
                                                           {c.verdict, 0}};
        EXPECT_EQ(a.pushed(), expected);
        a.p.g.tick();
        EXPECT_EQ(a.p.object(0), nullptr) << "destroyed after the next loop";
    }
}

TEST(Question, AReleaseElsewhereChoosesNothing) {
    Asking a;
    a.pointAt(2);
    a.press();
    a.pointAt(3);
    a.release();
    // Releasing over answer 3 after pressing on 2 clears the pressed answer, so the later press
    // starts anew and the dialog can still be answered.
    EXPECT_EQ(a.question().currentDown, 0);
    EXPECT_EQ(a.p.run().rh2PauseCompteur, 1) << "still asking";
    EXPECT_TRUE(a.pushed().empty());
    a.p.g.app->onMouseMove(0, 0);
    a.press();
    a.release();
    EXPECT_EQ(a.p.run().rh2PauseCompteur, 1) << "a click outside every answer";
    a.pointAt(3);
    a.press();
    a.release();
    ASSERT_FALSE(a.pushed().empty());
    EXPECT_EQ(a.pushed()[0], std::make_pair(codes::EVENT_QUESTION_ANSWER, 3));
}

TEST(Question, TheTopRowOfAnAnswerIsOutsideItAndTheLeftColumnInside) {
    Asking a;
    const CRect box = a.question().rcA[2];
    CRunApp& app = *a.p.g.app.app;
    const struct Case {
        // Inside means left <= x < right and top < y < bottom; getQuestion returns 0 for any other
        // point tested. The row at top is therefore out while the column at left is in.
        int x, y, answer;
    } cases[] = {
        {box.left, box.top + 1, 2},    {box.left, box.top, 0},        {box.left - 1, box.top + 1, 0},
        {box.right - 1, box.bottom - 1, 2}, {box.right, box.top + 1, 0}, {box.left, box.bottom, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // Sets the pointer directly and runs no tick, so getQuestion is tested alone, without the
        // press and release handling.
        app.mouseX = kQuestionX + c.x;
        app.mouseY = kQuestionY + c.y;
        EXPECT_EQ(a.question().getQuestion(), c.answer);
    }
}

TEST(Question, TheDialogDrawsWhereItsBoxLies) {
    Asking a;
    const CQuestion& q = a.question();
    // The dialog's width, taken from the field's right edge plus a margin of 14, the same as on
    // the left. Column w - 1 is then its last one, where the dark bevel is expected.
    const int w = q.rcA[1].right + 14;
    const CRect& answer = q.rcA[1];
    const struct Case {
        const char* what;
        int x, y;
        uint32_t rgb;
    } cases[] = {
        {"outline", 0, 0, CQuestion::COLOUR_BLACK},
        {"light bevel", 1, 1, CQuestion::COLOUR_WHITE},
        {"face", 4, 5, CQuestion::COLOUR_FACE},
        {"dark bevel on the right", w - 1, 10, CQuestion::COLOUR_DARK},
        {"answer outline", answer.left, answer.top, CQuestion::COLOUR_BLACK},
        {"answer face", answer.left + 3, answer.top + 3, CQuestion::COLOUR_FACE},
        {"left of the dialog", -1, 5, objtest::kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mask drops the alpha byte, so only the colour is compared.
        EXPECT_EQ(a.p.pixel(kQuestionX + c.x, kQuestionY + c.y) & 0xFFFFFF, c.rgb);
    }
}

} // namespace
