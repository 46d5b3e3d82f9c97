/*
 * Loads a stored position and resolves it at run time into level coordinates, layer and direction.
 * The position is either absolute or relative to a parent object that the event program supplies.
 * read_Position fills the info and answers false when the parent is missing or when a requested
 * limit check fails.
 */
#include "Params/CPosition.h"

#include <cstdint>

#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "Banks/CImage.h"
#include "Banks/CImageBank.h"
#include "Events/CEventProgram.h"
#include "OI/CObjectCommon.h"
#include "Objects/CObject.h"
#include "Params/CPositionInfo.h"
#include "RunLoop/CRun.h"

#include "Services/CFile.h"
#include "Services/Directions32.h"
#include "Services/Int32.h"
#include "Services/RecordBounds.h"

void CPosition::loadPosition(CFile& file, size_t end) {
    // One check covers the whole block, so the fields below are read without their own; their
    // order is the order in the data.
    records::need(file, end, POSITION_SIZE, "position block");
    posOINUMParent = file.readShort();
    posFlags = file.readShort();
    posX = file.readShort();
    posY = file.readShort();
    posSlope = file.readShort();
    posAngle = file.readShort();
    posDir = file.readAInt();
    posTypeParent = file.readShort();
    posOiList = file.readShort();
    posLayer = file.readShort();
}

namespace {

} // namespace

// Bit 1 of flags asks for a direction relative to a parent, while an absolute position gives one
// for any nonzero flags; bit 2 asks for the limit check. A direction of -1 means that none was
// chosen here, and info.dir is left untouched when none is asked for.
bool CPosition::read_Position(CRun* rhPtr, int flags, CPositionInfo& info) {
    info.layer = -1;
    if (posOINUMParent == -1) {
        if (flags != 0) {
            info.dir = -1;
            if ((posFlags & CPF_DEFAULTDIR) == 0) info.dir = rhPtr->get_Direction(posDir);
        }
        info.x = posX;
        info.y = posY;
        const int last = rhPtr->rhFrame != nullptr ? static_cast<int>(rhPtr->rhFrame->layers.size()) - 1 : 0;
        // A layer past the last is brought down to it: with 3 layers, 5 becomes 2.
        info.layer = posLayer > last ? last : posLayer;
        info.bRepeat = false;
    } else {
        CEventProgram& prog = *rhPtr->rhEvtProg;
        prog.rh2EnablePick = false;
        CObject* parent = prog.get_CurrentObjects(posOiList);
        // Set before the null test, so the caller gets the flag even when there is no parent.
        info.bRepeat = prog.repeatFlag;
        if (parent == nullptr) return false;
        int64_t x = parent->hoX;
        int64_t y = parent->hoY;
        info.layer = parent->hoLayer;
        if ((posFlags & CPF_ACTION) != 0 && (parent->hoOEFlags & CObjectCommon::OEFLAG_ANIMATIONS) != 0 &&
            parent->roc && parent->roc->rcImage >= 0 && rhPtr->rhApp->imageBank) {
            const auto image = rhPtr->rhApp->imageBank->getImageInfoEx(
                parent->roc->rcImage, static_cast<int>(parent->roc->rcAngle), parent->roc->rcScaleX,
                parent->roc->rcScaleY);
            if (image) {
                // Moves from the hot spot to the image's xAP, yAP point, for the parent's current
                // angle and scale: xAP 40 with xSpot 16 adds 24.
                x += int64_t{image->xAP} - image->xSpot;
                y += int64_t{image->yAP} - image->ySpot;
            }
        }
        if ((posFlags & CPF_DIRECTION) != 0) {
            // The angle turns with the parent, modulo 32 directions: 30 plus a parent direction of
            // 4 gives 2. A parent without roc counts as direction 0.
            const int d = (posAngle + (parent->roc ? parent->roc->rcDir : 0)) & 31;
            x += Directions32::getDeltaX(posSlope, d);
            y += Directions32::getDeltaY(posSlope, d);
        } else {
            x += posX;
            y += posY;
        }
        // The sums are made in 64 bits and wrapped to 32 only here, so no step in between
        // overflows.
        info.x = int32::wrap(x);
        info.y = int32::wrap(y);
        if ((flags & 1) != 0) {
            // The default flag wins over the parent's direction, and posDir is used only when
            // neither flag is set.
            if ((posFlags & CPF_DEFAULTDIR) != 0)
                info.dir = -1;
            else if ((posFlags & CPF_INITIALDIR) != 0)
                info.dir = rhPtr->getDir(parent);
            else
                info.dir = rhPtr->get_Direction(posDir);
        }
    }
    // The limits themselves still pass. On failure info is already filled in, so the result must
    // be checked before it is used.
    if ((flags & 2) != 0 && (info.x < rhPtr->rh3XMinimumKill || info.x > rhPtr->rh3XMaximumKill ||
                             info.y < rhPtr->rh3YMinimumKill || info.y > rhPtr->rh3YMaximumKill))
        return false;
    return true;
}
