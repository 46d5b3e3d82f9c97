/*
 * Shows a paragraph or a free text in a host text field placed on a layer's plane.
 * addOwnerDrawSprite builds the field; later changes set bTxtChanged and are carried into it by
 * modifOwnerDrawSprite, which otherwise just moves it. handle starts that update when the common
 * record's rcChanged is set. displayObject points at what sits on the plane: the field itself, or
 * the wrapper that setHandCursor puts around it, so moving, hiding and fading go through that
 * pointer.
 */
#include "Objects/CText.h"

#include <algorithm>

#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "Banks/CFont.h"
#include "Banks/CFontBank.h"
#include "Frame/CLayer.h"
#include "OI/CDefTexts.h"
#include "OI/CObjectCommon.h"
#include "Objects/CCreateObjectInfo.h"
#include "RunLoop/CRun.h"
#include "Services/CRect.h"
#include "Services/CServices.h"
#include "Services/Utf.h"
#include "Sprites/CRSpr.h"
#include "Sprites/InkEffect.h"

CText::CText() = default;

// Members would otherwise be destroyed in reverse order of declaration, the wrapper before the
// field it may hold.
CText::~CText() {
    textField.reset();
    sprite.reset();
}

CDefTexts* CText::texts() const {
    return hoCommon != nullptr ? dynamic_cast<CDefTexts*>(hoCommon->ocObject.get()) : nullptr;
}

const CDefText* CText::paragraph(int n) const {
    const CDefTexts* t = texts();
    if (t == nullptr || n < 0 || static_cast<size_t>(n) >= t->otTexts.size()) return nullptr;
    return t->otTexts[static_cast<size_t>(n)].get();
}

// The fallback is the font of paragraph 0, whichever paragraph is selected. With no paragraph the
// bank is asked for handle -1, and computeText copes with a null result.
CFont* CText::currentFont() const {
    CFontBank& bank = *hoAdRunHeader->rhApp->fontBank;
    if (rsFont != -1) return bank.getFontFromHandle(rsFont);
    const CDefText* first = paragraph(0);
    return bank.getFontFromHandle(first != nullptr ? first->tsFont : -1);
}

void CText::init(CObjectCommon* /*common*/, CCreateObjectInfo* cob) {
    const CDefTexts* t = texts();
    const CDefText* first = paragraph(0);
    hoImgWidth = t != nullptr ? t->otCx : 0;
    hoImgHeight = t != nullptr ? t->otCy : 0;
    // The paragraphs actually read, whatever the count said.
    rsMaxi = t != nullptr ? static_cast<int>(t->otTexts.size()) : 0;
    rsTextColor = first != nullptr ? first->tsColor : 0;
    rsTextBuffer.reset();
    rsFont = -1;
    rsMini = 0;
    bShown = true;
    rsHidden = cob->cobFlags;
    // Without this flag the buffer stays unset, which computeText shows as an empty text once the
    // free text is selected.
    if ((cob->cobFlags & CCreateObjectInfo::COF_FIRSTTEXT) != 0)
        rsTextBuffer = first != nullptr ? first->tsText : std::u16string();
    bTxtChanged = true;
}

void CText::handle() {
    if (ros) ros->handle();
    if (roc && roc->rcChanged) {
        // Cleared before modif, so a change raised while modif runs stays set for the next handle.
        roc->rcChanged = false;
        modif();
    }
}

// Without a ros the position is passed relative to the window, because place adds the layer's
// offset but does not subtract the scroll.
void CText::modif() {
    if (ros)
        ros->modifRoutine();
    else
        modifOwnerDrawSprite(hoX - hoAdRunHeader->rhWindowX, hoY - hoAdRunHeader->rhWindowY);
}

void CText::display() {
    if (ros) ros->displayRoutine();
}

// Works from rsMini, flags, font and rsTextColor, so these must be current before the call. A
// paragraph is read from the definition; the buffer counts only while rsMini is negative.
void CText::computeText() {
    if (rsMini >= 0) {
        const CDefText* p = paragraph(rsMini);
        currentText = p != nullptr ? p->tsText : std::u16string();
    } else {
        currentText = rsTextBuffer.value_or(u"");
    }
    // A line end of carriage return plus line feed becomes a single line feed, so it breaks the
    // line once.
    std::erase(currentText, u'\r');

    tf = host::TextFormat{};
    tf.align = (flags & CServices::DT_RIGHT) != 0    ? host::TextAlign::Right
               : (flags & CServices::DT_CENTER) != 0 ? host::TextAlign::Center
                                                      : host::TextAlign::Left;
    // Keeps the low 24 bits: 0xFF102030 becomes 0x102030.
    tf.rgb = static_cast<uint32_t>(rsTextColor) & 0xFFFFFF;
    CFontInfo description;
    if (font != nullptr) {
        description = font->getFontInfo();
    } else {
        // A font the bank does not hold: the default description.
        CFont fallback;
        fallback.createDefaultFont();
        description = fallback.getFontInfo();
    }
    tf.size = description.lfHeight;
    // This program registers no embedded font, so the face name serves.
    bEmbedFont = false;
    tf.face = utf::toUtf8(description.lfFaceName.value_or(u""));
    tf.bold = description.lfWeight > CFontInfo::BOLD_WEIGHT;
    tf.italic = description.lfItalic != 0;
    tf.underline = description.lfUnderline != 0;
    bTxtChanged = false;
}

// Builds a new field and inserts it at index, or on top when index is negative. The flags and font
// are set before computeText, which reads them, and the text and format go into the field before
// place, which needs the measured height.
void CText::addOwnerDrawSprite(int x, int y, int layer, bool quick, bool visible, int index) {
    nLayer = layer;
    const auto& layers = hoAdRunHeader->rhFrame->layers;
    pLayer = layer >= 0 && static_cast<size_t>(layer) < layers.size() ? layers[static_cast<size_t>(layer)].get()
                                                                       : nullptr;
    textField = std::make_unique<host::TextField>();
    textField->width = hoImgWidth;
    textField->height = static_cast<double>(hoImgHeight) + FIELD_EXTRA_HEIGHT;
    textField->multiline = true;
    textField->wordWrap = true;
    textField->blendMode = host::BlendMode::Layer;
    displayObject = textField.get();
    sprite.reset();
    const CDefText* first = paragraph(0);
    flags = first != nullptr ? first->tsFlags : 0;
    font = currentFont();
    plane = pLayer == nullptr ? nullptr
            : quick           ? pLayer->planeQuickDisplay.get()
                              : pLayer->planeSprites.get();
    computeText();
    textField->setText(utf::toUtf8(currentText));
    textField->setFormat(tf);
    bShown = visible;
    textField->visible = visible;
    bQuickDisplay = quick;
    place(x, y);
    if (plane != nullptr) {
        if (index < 0)
            plane->addChild(textField.get());
        else
            plane->addChildAt(textField.get(), index);
    }
}

// Aligns the text vertically within the object's box. With y 100, a box 40 high and a text 16
// high, DT_VCENTER gives 100 + 20 - 8 = 112 and DT_BOTTOM gives 100 + 40 - 16 = 124; centring wins
// if both flags are set. Neither flag leaves the top at y.
void CText::place(int x, int y) {
    if (displayObject == nullptr) return;
    const double textHeight = textField ? textField->textHeight() : 0;
    double top = y;
    if ((flags & CServices::DT_VCENTER) != 0)
        top = y + hoImgHeight / 2.0 - textHeight / 2;
    else if ((flags & CServices::DT_BOTTOM) != 0)
        top = y + hoImgHeight - textHeight;
    displayObject->x = x + (pLayer != nullptr ? pLayer->x : 0);
    displayObject->y = top + (pLayer != nullptr ? pLayer->y : 0);
}

void CText::modifOwnerDrawSprite(int x, int y) {
    if (!textField) return;
    if (bTxtChanged) {
        font = currentFont();
        computeText();
        textField->setText(utf::toUtf8(currentText));
        textField->setFormat(tf);
    }
    // Placed after the text is refreshed, since a new text or font can change the height that the
    // alignment uses.
    place(x, y);
}

double CText::setEffect(int effect, int effectParam) {
    const InkEffect ink = InkEffect::from(effect, effectParam);
    // With nothing displayed the effect's alpha is returned but not stored.
    if (displayObject == nullptr) return ink.alpha;
    ink.applyTo(*displayObject);
    alpha = ink.alpha;
    setTransparency(1);
    return alpha;
}

// Multiplies the effect's own alpha instead of replacing it: t 0.5 over an alpha of 0.8 gives 0.4.
void CText::setTransparency(double t) {
    if (displayObject != nullptr) displayObject->alpha = t * alpha;
}

void CText::showSprite() {
    if (!textField || bShown) return;
    bShown = true;
    displayObject->visible = true;
}

void CText::hideSprite() {
    if (!textField || !bShown) return;
    bShown = false;
    displayObject->visible = false;
}

// Returns the place in the plane so that setFont can rebuild at the same depth; it must be read
// before the object leaves its parent. The raw displayObject pointer is cleared along with its
// owners.
int CText::delSprite() {
    if (displayObject == nullptr) return 0;
    const int index = plane != nullptr ? plane->getChildIndex(displayObject) : 0;
    displayObject->removeFromParent();
    textField.reset();
    sprite.reset();
    displayObject = nullptr;
    return index;
}

int CText::getChildIndex() {
    if (displayObject == nullptr || plane == nullptr || !bShown) return -1;
    return plane->getChildIndex(displayObject);
}

void CText::setChildIndex(int index) {
    if (!textField || plane == nullptr) return;
    // The inner max keeps the upper bound at 0 for an empty plane, as std::clamp requires bounds
    // in order.
    index = std::clamp(index, 0, std::max(plane->numChildren() - 1, 0));
    plane->setChildIndex(displayObject, index);
}

int CText::getChildMaxIndex() {
    return pLayer != nullptr && pLayer->planeSprites ? pLayer->planeSprites->numChildren() : 0;
}

// Turning the cursor on wraps the field in a container the first time and reuses that container
// later; turning it off keeps the wrapper. Texts aligned to the middle or bottom are left
// unwrapped.
void CText::setHandCursor(bool on) {
    if (!on) {
        if (sprite) sprite->handCursor = false;
        return;
    }
    if (!textField || !textField->visible) return;
    if ((flags & (CServices::DT_VCENTER | CServices::DT_BOTTOM)) != 0) return;
    if (sprite) {
        sprite->handCursor = true;
        return;
    }
    // Read while displayObject is still the field, so the wrapper can take over its depth. A
    // result of -1 becomes 0.
    int index = getChildIndex();
    if (plane != nullptr) index = std::min(index, plane->numChildren() - 1);
    index = std::max(index, 0);
    sprite = std::make_unique<host::Container>();
    sprite->x = textField->x;
    sprite->y = textField->y;
    sprite->visible = textField->visible;
    // The position and visibility now belong to the wrapper, so the field sits at its origin and
    // stays visible inside it.
    textField->x = 0;
    textField->y = 0;
    textField->visible = true;
    sprite->addChild(textField.get());
    sprite->handCursor = true;
    if (plane != nullptr) plane->addChildAt(sprite.get(), index);
    displayObject = sprite.get();
}

// With three paragraphs, 7 selects paragraph 2; with none, any request ends as -1.
bool CText::txtChange(int n) {
    if (n < -1) n = -1;
    if (n >= rsMaxi) n = rsMaxi - 1;
    if (n == rsMini) return false;
    rsMini = n;
    if (n >= 0) {
        const CDefText* p = paragraph(n);
        // The buffer follows the selected paragraph, so a later switch to -1 starts from that text
        // until txtSetString replaces it.
        txtSetString(p != nullptr ? p->tsText : std::u16string());
    }
    return !(ros && (ros->rsFlags & CRSpr::RSFLAG_HIDDEN) != 0);
}

void CText::txtSetString(std::u16string_view s) {
    rsTextBuffer = std::u16string(s);
    bTxtChanged = true;
}

void CText::setFontColor(int rgb) {
    rsTextColor = rgb;
    modif();
    if (roc) roc->rcChanged = true;
    // Together with rcChanged this makes the next handle rebuild the format in the new colour.
    bTxtChanged = true;
}

CFontInfo CText::getFont() {
    CFontBank& bank = *hoAdRunHeader->rhApp->fontBank;
    if (rsFont != -1) return bank.getFontInfoFromHandle(rsFont);
    const CDefText* first = paragraph(0);
    return bank.getFontInfoFromHandle(first != nullptr ? first->tsFont : -1);
}

void CText::setFont(const CFontInfo& info, const CRect* rect) {
    CFontBank& bank = *hoAdRunHeader->rhApp->fontBank;
    rsFont = bank.addFont(info);
    font = bank.getFontFromHandle(rsFont);
    if (rect != nullptr) {
        hoImgWidth = rect->right - rect->left;
        hoImgHeight = rect->bottom - rect->top;
        if (displayObject != nullptr) {
            // The field is rebuilt for the new size, with the old index, layer and visibility
            // handed back so that it keeps its place.
            const int index = delSprite();
            addOwnerDrawSprite(hoX - hoAdRunHeader->rhWindowX, hoY - hoAdRunHeader->rhWindowY, nLayer,
                               bQuickDisplay, bShown, index);
        }
    }
    // Set before modif so that the update it starts recomputes the text in the new font.
    bTxtChanged = true;
    modif();
    if (roc) roc->rcChanged = true;
}
