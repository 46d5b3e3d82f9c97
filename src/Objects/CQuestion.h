// The question object (kind 4): at its first handle it pauses the frame and
// shows a grey dialog with the question (paragraph 0) over one button per
// answer (paragraphs 1 on). A press and a release on the same answer push
// the answer events, close the dialog, resume the frame and destroy the
// object.
#pragma once

#include <memory>
#include <vector>

#include "Host/TextField.h"
#include "Objects/CObject.h"
#include "Services/CRect.h"

namespace host {
class Container;
class Graphics;
class Shape;
} // namespace host
class CDefText;
class CDefTexts;

class CQuestion : public CObject {
public:
    // Colours of the dialog, 0xRRGGBB.
    static constexpr uint32_t COLOUR_BLACK = 0x000000;
    static constexpr uint32_t COLOUR_WHITE = 0xFFFFFF;
    static constexpr uint32_t COLOUR_DARK = 0x808080;
    static constexpr uint32_t COLOUR_FACE = 0xC0C0C0;
    // A dialog shows at most this many answers, and sizes itself to texts
    // of at most this many pixels either way.
    static constexpr size_t MAX_ANSWERS = 256;
    static constexpr int MAX_TEXT_EXTENT = 1 << 20;

    CQuestion();
    ~CQuestion() override;

    void handle() override;
    void kill(bool fast) override;

    // The dialog's sizes from the measured texts (width, height) of the
    // answers and of the question.
    struct Layout {
        int width = 0;        // W
        int answerHeight = 0; // H
        int gap = 0;          // G
        int questionHeight = 0; // Q
        int height = 0;       // D
        // The width each answer field gets, indexed by answer number.
        std::vector<int> answerFieldWidths;
        // Top of answer i's box.
        int answerTop(int i) const;
    };
    struct TextSize {
        double width = 0;
        double height = 0;
    };
    static Layout layout(const std::vector<TextSize>& answers, TextSize question);

    void askQuestion();
    // Once per tick while the frame is paused; true in the tick an answer
    // is chosen.
    bool handleQuestion();
    // The answer under the pointer, 0 for none.
    int getQuestion() const;
    void redraw_Answer(host::Graphics& g, host::TextField& field, const CRect& box, bool pressed);
    static void border3D(host::Graphics& g, int left, int top, int right, int bottom, bool pressed);
    void destroyObject();

    int numQuestions = 0;
    // Indexed by paragraph: 0 the question, 1 on the answers.
    std::vector<std::unique_ptr<host::TextField>> textFields;
    std::unique_ptr<host::Container> backSprite;
    std::unique_ptr<host::Shape> backDrawing;
    // Indexed by answer number; entry 0 unused.
    std::vector<std::unique_ptr<host::Container>> answers;
    std::vector<std::unique_ptr<host::Shape>> answerDrawings;
    std::vector<CRect> rcA;
    int currentDown = 0;

private:
    CDefTexts* texts() const;
    host::TextFormat formatOf(const CDefText& paragraph) const;
    void drawAnswer(int answer, bool pressed);
};
