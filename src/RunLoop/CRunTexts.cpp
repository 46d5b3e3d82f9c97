// The run header's text colour and font operations on objects, and the
// score and lives displays of a player.
#include "Application/CRunApp.h"
#include "OI/COI.h"
#include "Objects/CLives.h"
#include "Objects/CScore.h"
#include "Objects/CText.h"
#include "Objects/CValueDisplay.h"
#include "RunLoop/CRun.h"

namespace {
CValueDisplay* valueDisplay(CObject* object) {
    switch (object->hoType) {
    case COI::OBJ_SCORE:
    case COI::OBJ_LIVES:
    case COI::OBJ_COUNTER:
        return dynamic_cast<CValueDisplay*>(object);
    default:
        return nullptr;
    }
}

CText* text(CObject* object) {
    return object->hoType == COI::OBJ_TEXT ? dynamic_cast<CText*>(object) : nullptr;
}
} // namespace

int CRun::getObjectTextColor(CObject* object) {
    if (CText* t = text(object)) return t->getFontColor();
    if (CValueDisplay* v = valueDisplay(object)) return v->getFontColor();
    return 0;
}

void CRun::setObjectTextColor(CObject* object, int rgb) {
    if (CText* t = text(object)) t->setFontColor(rgb);
    if (CValueDisplay* v = valueDisplay(object)) v->setFontColor(rgb);
}

CFontInfo CRun::getObjectFont(CObject* object) {
    if (CText* t = text(object)) return t->getFont();
    if (CValueDisplay* v = valueDisplay(object))
        if (auto font = v->getFont()) return *font;
    CFontInfo font;
    font.init();
    return font;
}

void CRun::setObjectFont(CObject* object, const CFontInfo& font, const CRect* rect) {
    if (CText* t = text(object)) t->setFont(font, rect);
    if (CValueDisplay* v = valueDisplay(object)) v->setFont(font, rect);
}

void CRun::update_PlayerObjects(int player, int kind, int value) {
    int remaining = rhNObjects;
    for (size_t slot = 0; slot < rhObjectList.size() && remaining > 0; ++slot) {
        CObject* object = rhObjectList[slot];
        if (object == nullptr) continue;
        --remaining;
        if (object->hoType != kind) continue;
        int objectPlayer = -1;
        if (auto* score = dynamic_cast<CScore*>(object)) objectPlayer = score->rsPlayer;
        if (auto* lives = dynamic_cast<CLives*>(object)) objectPlayer = lives->rsPlayer;
        auto* display = dynamic_cast<CValueDisplay*>(object);
        if (display != nullptr && objectPlayer == player + 1) {
            display->rsValue.forceInt(value);
            display->bCounterChanged = true;
        }
        if (object->roc) object->roc->rcChanged = true;
        object->modif();
    }
}
