// The run header's text colour and font operations on objects, and the
// score and lives displays of a player.
#include "Application/CRunFrame.h"
#include "Events/CEvent.h"
#include "Events/CEventProgram.h"
#include "OI/COI.h"
#include "Objects/CLives.h"
#include "Objects/CScore.h"
#include "Objects/CText.h"
#include "Objects/CValueDisplay.h"
#include "Params/CPosition.h"
#include "Params/CPositionInfo.h"
#include "RunLoop/CRun.h"
#include "Sprites/CRSpr.h"

namespace {
// Null for any kind but score, lives and counter, and also when the cast fails, so callers test
// the result instead of the kind.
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

// An object that is neither a text nor a value display gives 0, which a caller cannot tell from a
// real colour of 0.
int CRun::getObjectTextColor(CObject* object) {
    if (CText* t = text(object)) return t->getFontColor();
    if (CValueDisplay* v = valueDisplay(object)) return v->getFontColor();
    return 0;
}

// An object has one hoType, so at most one of the two lookups succeeds; other kinds are left
// untouched.
void CRun::setObjectTextColor(CObject* object, int rgb) {
    if (CText* t = text(object)) t->setFontColor(rgb);
    if (CValueDisplay* v = valueDisplay(object)) v->setFontColor(rgb);
}

CFontInfo CRun::getObjectFont(CObject* object) {
    if (CText* t = text(object)) return t->getFont();
    if (CValueDisplay* v = valueDisplay(object))
        if (auto font = v->getFont()) return *font;
    // Reached by other kinds of object and also by a value display that has no font of its own.
    CFontInfo font;
    font.init();
    return font;
}

void CRun::setObjectFont(CObject* object, const CFontInfo& font, const CRect* rect) {
    if (CText* t = text(object)) t->setFont(font, rect);
    if (CValueDisplay* v = valueDisplay(object)) v->setFont(font, rect);
}

// player counts from 0 but rsPlayer from 1: a call for player 0 updates the displays whose
// rsPlayer is 1.
void CRun::update_PlayerObjects(int player, int kind, int value) {
    // Counts down the occupied slots, so the walk ends at the last object instead of reading the
    // empty rest of the list. Null slots must not be counted, or it would stop early.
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
        // Outside the player test: each object of this kind is flagged and told of the change,
        // whichever player it shows.
        if (object->roc) object->roc->rcChanged = true;
        object->modif();
    }
}

// Returns the slot of the text shown, reused or new, or -1 when there is no usable position or
// creation fails.
int CRun::txtDisplay(CEvent* evt, int oi, int txtNumber) {
    auto* position = evt != nullptr && !evt->evtParams.empty() ? dynamic_cast<CPosition*>(evt->evtParams[0].get())
                                                                : nullptr;
    CPositionInfo info;
    // No direction for a relative place, no kill-zone test.
    if (position == nullptr || !position->read_Position(this, 16, info)) return -1;

    int remaining = rhNObjects;
    for (size_t slot = 0; slot < rhObjectList.size() && remaining > 0; ++slot) {
        CObject* object = rhObjectList[slot];
        if (object == nullptr) continue;
        --remaining;
        // Only a text of the same definition at exactly this position is reused, so repeating the
        // action at one place does not pile up copies; one pixel off makes a new object.
        if (object->hoType != COI::OBJ_TEXT || object->hoOi != oi || object->hoX != info.x || object->hoY != info.y)
            continue;
        auto* t = dynamic_cast<CText*>(object);
        if (t == nullptr) continue;
        if (t->ros) t->ros->obShow();
        t->hoFlags &= ~CObject::HOF_NOCOLLISION;
        // Any paragraph, the free text included, counts as a change.
        t->rsMini = -2;
        t->txtChange(txtNumber);
        if (t->roc) t->roc->rcChanged = true;
        t->modif();
        if (t->ros) {
            t->ros->rsBlink = 0;
            t->ros->rsFlags |= CRSpr::RSFLAG_VISIBLE;
        }
        return static_cast<int>(slot);
    }

    // Index of the frame's last layer, where a new text is put.
    const int lastLayer = static_cast<int>(rhFrame->layers.size()) - 1;
    const int slot = f_CreateObject(-1, oi, info.x, info.y, 0, 0, lastLayer, -1);
    // A negative slot means nothing was created, and it must not reach the list index below.
    if (slot < 0) return -1;
    if (auto* t = dynamic_cast<CText*>(rhObjectList[static_cast<size_t>(slot)])) {
        t->txtChange(txtNumber);
        // The display was made with paragraph 0; the next redraw shows the
        // one chosen.
        if (t->roc) t->roc->rcChanged = true;
    }
    return slot;
}

// Bit 0x8000 of evtOiList marks a qualifier, whose index is the low 15 bits: 0x8003 selects entry
// 3. Without the bit, the event's single definition is displayed and its slot returned; a
// qualifier gives -1 even when texts were shown.
int CRun::txtDoDisplay(CEvent* evt, int txtNumber) {
    if ((evt->evtOiList & 0x8000) == 0) return txtDisplay(evt, evt->evtOi, txtNumber);
    const int qualifier = evt->evtOiList & 0x7FFF;
    if (qualifier == 0x7FFF || qualifier >= static_cast<int>(rhEvtProg->qualToOiList.size())) return -1;
    // A copy, so the loop keeps its list while txtDisplay creates objects.
    const std::vector<int> pairs = rhEvtProg->qualToOiList[static_cast<size_t>(qualifier)].qoiList;
    // The first number of each pair is the definition: {4, 9, 7, 12} displays 4 and 7. An unpaired
    // last entry is skipped.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        txtDisplay(evt, pairs[i], txtNumber);
    return -1;
}
