// The text object (kind 3): one paragraph of its definition, or a free
// text, in a word-wrapping text field of the object's width on its layer.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Host/TextField.h"
#include "Objects/CObject.h"
#include "Services/CFontInfo.h"

namespace host {
class Container;
class DisplayObject;
} // namespace host
class CDefTexts;
class CDefText;
class CFont;
class CLayer;
class CRect;

class CText : public CObject {
public:
    // The text field is this much taller than the object's box.
    static constexpr int FIELD_EXTRA_HEIGHT = 4;

    CText();
    ~CText() override;

    void init(CObjectCommon* common, CCreateObjectInfo* cob) override;
    void handle() override;
    void addOwnerDrawSprite(int x, int y, int layer, bool quick, bool visible, int index) override;
    void modifOwnerDrawSprite(int x, int y) override;
    void modif() override;
    void display() override;
    double setEffect(int effect, int effectParam) override;
    void setTransparency(double t) override;
    void showSprite() override;
    void hideSprite() override;
    int delSprite() override;
    int getChildIndex() override;
    void setChildIndex(int index) override;
    int getChildMaxIndex() override;
    void setHandCursor(bool on) override;

    // Selects paragraph n (clamped; -1 the free text). False when nothing
    // changed or the object is hidden.
    bool txtChange(int n);
    void txtSetString(std::u16string_view s);
    int getFontColor() const { return rsTextColor; }
    void setFontColor(int rgb);
    CFontInfo getFont();
    void setFont(const CFontInfo& info, const CRect* rect);
    // The text shown and its format, computed again from the state.
    void computeText();

    int rsMini = 0;
    int rsMaxi = 0;
    std::optional<std::u16string> rsTextBuffer;
    int rsTextColor = 0;
    int rsFont = -1;
    int rsHidden = 0;
    int flags = 0;
    CFont* font = nullptr;
    bool bEmbedFont = false;
    bool bTxtChanged = false;
    std::u16string currentText;
    host::TextFormat tf;
    std::unique_ptr<host::TextField> textField;
    std::unique_ptr<host::Container> sprite;
    host::DisplayObject* displayObject = nullptr;
    host::Container* plane = nullptr;
    CLayer* pLayer = nullptr;
    int nLayer = 0;
    bool bQuickDisplay = false;
    bool bShown = true;
    double alpha = 1;

private:
    CDefTexts* texts() const;
    const CDefText* paragraph(int n) const;
    // The font of rsFont, or of paragraph 0 when it is -1.
    CFont* currentFont() const;
    void place(int x, int y);
};
