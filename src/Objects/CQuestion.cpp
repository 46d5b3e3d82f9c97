/*
 * Asks a question in a modal dialog built from the definition's texts, where entry 0 is the
 * question and the others are answers. handle runs once, pauses the run and has askQuestion
 * measure the texts, lay them out and build the display tree. handleQuestion then follows the
 * mouse: a press and a release on the same button push the answer events, remove the dialog and
 * resume the run. The vectors for fields, boxes, buttons and drawings share one index, the
 * answer's number, and the object owns the nodes that the containers only point to.
 */
#include "Objects/CQuestion.h"

#include <algorithm>
#include <string>

#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "Banks/CFont.h"
#include "Banks/CFontBank.h"
#include "Events/CEventProgram.h"
#include "Events/CPushedEvent.h"
#include "Events/EventCodes.h"
#include "Frame/CLayer.h"
#include "Host/Shape.h"
#include "OI/CDefText.h"
#include "OI/CDefTexts.h"
#include "OI/CObjectCommon.h"
#include "Objects/ObjectRef.h"
#include "RunLoop/CRun.h"
#include "Services/Int32.h"
#include "Services/Utf.h"

namespace {

// A 1-pixel line between two points of a row or a column: a line at
// coordinate c covers pixel c, both ends included.
void pixelLine(host::Graphics& g, int x1, int y1, int x2, int y2, uint32_t rgb) {
    // The ends may come in either order, as border3D draws some edges from right to left. From 5
    // to 2 this fills 4 pixels starting at 2.
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    g.fillRect(left, top, std::max(x1, x2) - left + 1, std::max(y1, y2) - top + 1, rgb);
}

// Lines from a through b to c.
void chain(host::Graphics& g, int ax, int ay, int bx, int by, int cx, int cy, uint32_t rgb) {
    pixelLine(g, ax, ay, bx, by, rgb);
    pixelLine(g, bx, by, cx, cy, rgb);
}

} // namespace

CQuestion::CQuestion() = default;

CQuestion::~CQuestion() {
    destroyObject();
}

// Null when there is no common data or its object is of another kind; handle tests this before
// askQuestion relies on it.
CDefTexts* CQuestion::texts() const {
    return hoCommon != nullptr ? dynamic_cast<CDefTexts*>(hoCommon->ocObject.get()) : nullptr;
}

void CQuestion::handle() {
    // Cleared first, so that the question is asked only once.
    hoCallRoutine = false;
    const CDefTexts* t = texts();
    // Without an answer the dialog could never close: such a question
    // does not ask and goes.
    if (t == nullptr || t->otTexts.size() < 2) {
        hoAdRunHeader->rhApp->debug("a question without answers is not asked");
        hoAdRunHeader->destroy_Add(hoNumber);
        return;
    }
    // The run stays paused until handleQuestion has an answer and resumes it.
    hoAdRunHeader->pause();
    askQuestion();
}

host::TextFormat CQuestion::formatOf(const CDefText& paragraph) const {
    CFont* font = hoAdRunHeader->rhApp->fontBank->getFontFromHandle(paragraph.tsFont);
    // Declared outside the branch because font may point to it until the info has been read.
    CFont fallback;
    if (font == nullptr) {
        fallback.createDefaultFont();
        font = &fallback;
    }
    const CFontInfo info = font->getFontInfo();
    host::TextFormat tf;
    // Keeps the three colour bytes and drops whatever the top byte holds.
    tf.rgb = static_cast<uint32_t>(paragraph.tsColor) & 0xFFFFFF;
    tf.face = utf::toUtf8(info.lfFaceName.value_or(u""));
    tf.size = info.lfHeight;
    tf.align = host::TextAlign::Left;
    tf.bold = info.lfWeight > CFontInfo::BOLD_WEIGHT || (paragraph.tsFlags & CDefText::TSF_RELIEF) != 0;
    tf.italic = info.lfItalic != 0;
    tf.underline = info.lfUnderline != 0;
    return tf;
}

CQuestion::Layout CQuestion::layout(const std::vector<TextSize>& answers, TextSize question) {
    // Texts from the data file may be of any size: each counts at most
    // MAX_TEXT_EXTENT, so that no sum below leaves 32 bits.
    auto extent = [](double v) { return std::clamp(int32::truncate(v), 0, MAX_TEXT_EXTENT); };
    Layout out;
    out.answerFieldWidths.assign(answers.size(), 0);
    int w = 64;
    int h = 4;
    // Entry 0 stands for the question.
    for (size_t i = 1; i < answers.size(); ++i) {
        w = std::max(w, extent(answers[i].width) + 28);
        h = std::max(h, extent(answers[i].height) * 3 / 2);
        // Takes the widest answer so far, not the final width: texts 50 and 100 wide give fields
        // of 78 and 128.
        out.answerFieldWidths[i] = w;
    }
    out.gap = std::max(h / 4, 2);
    // Room for the margins of 14 pixels that askQuestion leaves on both sides of the buttons.
    w += 28;
    w = std::max(w, extent(question.width) + 28);
    out.questionHeight = std::max(h, extent(question.height) * 3 / 2);
    out.width = w;
    out.answerHeight = h;
    const int64_t rows = static_cast<int64_t>(answers.size()) - 1;
    // Summed in 64 bits and then clamped. With a question height of 30, two answers of 24 and a
    // gap of 6 this is 30 + 1 + 30 * 2 + 6 + 4 = 101.
    out.height = int32::saturate(int64_t{out.questionHeight} + 1 + (int64_t{h} + out.gap) * rows + out.gap + 4);
    return out;
}

// Answers count from 1. With the question 30 high, answers of 24 and a gap of 6, the tops are 39
// and 69.
int CQuestion::Layout::answerTop(int i) const {
    return int32::saturate(int64_t{questionHeight} + 3 + gap + (int64_t{answerHeight} + gap) * (i - 1));
}

void CQuestion::askQuestion() {
    CRun& run = *hoAdRunHeader;
    const CDefTexts& t = *texts();
    if (t.otTexts.size() > MAX_ANSWERS + 1)
        run.rhApp->debug("a question shows its first " + std::to_string(MAX_ANSWERS) + " answers");
    // Counts the question too, so three answers give 4 and the loops over answers start at 1.
    numQuestions = static_cast<int>(std::min(t.otTexts.size(), MAX_ANSWERS + 1));
    const int n = numQuestions;
    auto makeField = [](const CDefText& paragraph, const host::TextFormat& tf) {
        auto field = std::make_unique<host::TextField>();
        field->wordWrap = false;
        field->setText(utf::toUtf8(paragraph.tsText));
        field->setFormat(tf);
        return field;
    };

    destroyObject();
    textFields.resize(static_cast<size_t>(n));
    // Every answer takes the format of the first one; the question has its own.
    const host::TextFormat answerFormat = formatOf(*t.otTexts[1]);
    std::vector<TextSize> sizes(static_cast<size_t>(n));
    for (int i = 1; i < n; ++i) {
        auto field = makeField(*t.otTexts[static_cast<size_t>(i)], answerFormat);
        sizes[static_cast<size_t>(i)] = {field->textWidth(), field->textHeight()};
        textFields[static_cast<size_t>(i)] = std::move(field);
    }
    auto question = makeField(*t.otTexts[0], formatOf(*t.otTexts[0]));
    // The fields must exist by now, since their measured texts decide the sizes. Entry 0 of the
    // sizes stays empty because the question is passed separately.
    const Layout size = layout(sizes, {question->textWidth(), question->textHeight()});
    const int w = size.width;
    const int h = size.answerHeight;
    const int q = size.questionHeight;
    for (int i = 1; i < n; ++i) {
        textFields[static_cast<size_t>(i)]->width = size.answerFieldWidths[static_cast<size_t>(i)];
        textFields[static_cast<size_t>(i)]->height = h;
    }
    question->width = w;
    question->height = q;

    backSprite = std::make_unique<host::Container>();
    // From level to window coordinates: a question at 500 with the window at 300 stands at 200.
    // The difference is taken in 64 bits so that it cannot overflow.
    backSprite->x = int64_t{hoX} - run.rhWindowX;
    backSprite->y = int64_t{hoY} - run.rhWindowY;
    if (!run.rhFrame->layers.empty()) {
        if (host::Container* plane = run.rhFrame->layers.back()->planeSprites.get()) plane->addChild(backSprite.get());
    }

    backDrawing = std::make_unique<host::Shape>();
    const int d = size.height;
    backDrawing->graphics.fillRect(0, 0, w, d, COLOUR_FACE);
    border3D(backDrawing->graphics, 0, 0, w, d, false);
    pixelLine(backDrawing->graphics, 2, 2 + q, w - 2, 2 + q, COLOUR_DARK);
    pixelLine(backDrawing->graphics, 2, 3 + q, w - 2, 3 + q, COLOUR_DARK);
    backSprite->addChild(backDrawing.get());

    // Centres the text between the 2-pixel borders: in a dialog 156 wide, a text of 100 starts at
    // 2 + 76 - 50 = 28.
    question->x = 2 + (w - 4) / 2.0 - question->textWidth() / 2;
    question->y = 2 + q / 2.0 - question->textHeight() / 2;
    backSprite->addChild(question.get());
    textFields[0] = std::move(question);

    rcA.assign(static_cast<size_t>(n), CRect());
    answers.clear();
    answers.resize(static_cast<size_t>(n));
    answerDrawings.clear();
    answerDrawings.resize(static_cast<size_t>(n));
    for (int i = 1; i < n; ++i) {
        const int top = size.answerTop(i);
        // The box is relative to the dialog, for the hit test in getQuestion; the button's own
        // children are placed relative to its corner.
        rcA[static_cast<size_t>(i)] = CRect(14, top, w - 14, int32::saturatingAdd(top, h));
        auto button = std::make_unique<host::Container>();
        button->x = 14;
        button->y = top;
        answerDrawings[static_cast<size_t>(i)] = std::make_unique<host::Shape>();
        button->addChild(answerDrawings[static_cast<size_t>(i)].get());
        button->addChild(textFields[static_cast<size_t>(i)].get());
        backSprite->addChild(button.get());
        answers[static_cast<size_t>(i)] = std::move(button);
        // Comes last, as drawing needs the box, the drawing and the field of this answer.
        drawAnswer(i, false);
    }
    // 0 means that no button is held, which is free because entry 0 is the question.
    currentDown = 0;
    run.questionObjectOn = ObjectRef::of(this);
}

void CQuestion::drawAnswer(int answer, bool pressed) {
    const size_t i = static_cast<size_t>(answer);
    host::Graphics& g = answerDrawings[i]->graphics;
    // Without this, each change of state would draw over the shapes of the one before.
    g.clear();
    redraw_Answer(g, *textFields[i], rcA[i], pressed);
}

void CQuestion::redraw_Answer(host::Graphics& g, host::TextField& field, const CRect& box, bool pressed) {
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    g.fillRect(0, 0, w, h, COLOUR_FACE);
    border3D(g, 0, 0, w, h, pressed);
    // Pressing moves only the left and top limits by 2, so the centred text shifts by 1 pixel: in
    // a box 128 wide the centre goes from 63 to 64.
    const int left = pressed ? 4 : 2;
    const int top = pressed ? 4 : 2;
    const int right = w - 4;
    const int bottom = h - 4;
    field.x = left + (right - left) / 2.0 - field.textWidth() / 2;
    field.y = top + (bottom - top) / 2.0 - field.textHeight() / 2;
}

// The right and bottom coordinates are themselves drawn, so a frame from 0 to w covers w + 1
// columns. Raised, it has two light lines at the top and left and two dark ones at the bottom and
// right; pressed, only dark ones at the top and left.
void CQuestion::border3D(host::Graphics& g, int l, int t, int r, int b, bool pressed) {
    pixelLine(g, l, t, r, t, COLOUR_BLACK);
    pixelLine(g, r, t, r, b, COLOUR_BLACK);
    pixelLine(g, l, b, r, b, COLOUR_BLACK);
    pixelLine(g, l, t, l, b, COLOUR_BLACK);
    if (!pressed) {
        chain(g, r - 2, t + 1, l + 1, t + 1, l + 1, b - 1, COLOUR_WHITE);
        chain(g, r - 3, t + 2, l + 2, t + 2, l + 2, b - 2, COLOUR_WHITE);
        chain(g, r - 1, t + 2, r - 1, b - 1, l + 1, b - 1, COLOUR_DARK);
        chain(g, r - 2, t + 3, r - 2, b - 2, l + 2, b - 2, COLOUR_DARK);
    } else {
        chain(g, r - 1, t + 1, l + 1, t + 1, l + 1, b, COLOUR_DARK);
        chain(g, r - 1, t + 2, l + 2, t + 2, l + 2, b, COLOUR_DARK);
    }
}

// Answers the number of the button under the mouse, or 0 for none. The boxes are shifted by the
// dialog's current place in the window.
int CQuestion::getQuestion() const {
    const CRun& run = *hoAdRunHeader;
    const int64_t dx = int64_t{hoX} - run.rhWindowX;
    const int64_t dy = int64_t{hoY} - run.rhWindowY;
    const int x = run.rhApp->mouseX;
    const int y = run.rhApp->mouseY;
    for (int i = 1; i < numQuestions && static_cast<size_t>(i) < rcA.size(); ++i) {
        const CRect& box = rcA[static_cast<size_t>(i)];
        // The top row does not count, the left column does.
        if (int64_t{box.left} + dx <= x && x < int64_t{box.right} + dx && int64_t{box.top} + dy < y &&
            y < int64_t{box.bottom} + dy)
            return i;
    }
    return 0;
}

// Called repeatedly while the question is open; true only once an answer has been given and the
// dialog is gone.
bool CQuestion::handleQuestion() {
    CRun& run = *hoAdRunHeader;
    const bool down = run.rhApp->getKeyState(CRunApp::KEY_LBUTTON);
    if (currentDown == 0) {
        if (down) {
            // Tested on each call while the key is down, so sliding onto a button with the key
            // already held presses it too.
            const int answer = getQuestion();
            if (answer != 0) {
                currentDown = answer;
                drawAnswer(answer, true);
            }
        }
        return false;
    }
    // While the key is held the button stays drawn as pressed, even if the mouse leaves it.
    if (down) return false;
    const int pressed = currentDown;
    drawAnswer(pressed, false);
    // A release elsewhere cancels the press, and the question goes on waiting.
    if (getQuestion() != pressed) {
        currentDown = 0;
        return false;
    }

    const CDefText& paragraph = *texts()->otTexts[static_cast<size_t>(pressed)];
    CEventProgram& program = *run.rhEvtProg;
    // Two events per answer: the first carries the answer's number, the second tells whether it
    // was marked correct. Both name this object, so they are pushed before it is handed over for
    // destruction.
    program.push_Event(CPushedEvent::ROUTINE_OBJECT, codes::EVENT_QUESTION_ANSWER, pressed, this, hoOi);
    program.push_Event(CPushedEvent::ROUTINE_OBJECT,
                       (paragraph.tsFlags & CDefText::TSF_CORRECT) != 0 ? codes::EVENT_QUESTION_RIGHT
                                                                        : codes::EVENT_QUESTION_WRONG,
                       0, this, hoOi);
    destroyObject();
    run.questionObjectOn.clear();
    run.resume();
    run.destroy_Add(hoNumber);
    hoCallRoutine = false;
    return true;
}

// May run repeatedly, since clearing empty members does nothing: askQuestion, the answer, kill and
// the destructor all use it.
void CQuestion::destroyObject() {
    // The buttons leave before the fields they hold, the dialog last.
    answers.clear();
    answerDrawings.clear();
    textFields.clear();
    backDrawing.reset();
    backSprite.reset();
}

void CQuestion::kill(bool /*fast*/) {
    destroyObject();
    // Clears the run's reference only if it names this object, so that another open question keeps
    // its own.
    if (hoAdRunHeader != nullptr && hoAdRunHeader->questionObjectOn.refersTo(this))
        hoAdRunHeader->questionObjectOn.clear();
}
