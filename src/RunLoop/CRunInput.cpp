// Pointer visibility, focus, clicks and keys handed to the objects, the
// extension storage, the players' lives and the playback in progress: the
// run header's side of the input road. The players' input bits are
// CPlayerInput's; the key buffer, the event queue and the click timing are
// the application's.
#include <cstdint>
#include <memory>
#include <vector>

#include "Application/CRunApp.h"
#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "Extensions/CExtStorage.h"
#include "Extensions/CExtension.h"
#include "OI/COI.h"
#include "Objects/CZUB.h"
#include "RunLoop/CDemoRecord.h"
#include "RunLoop/CRun.h"
#include "RunLoop/ForEachExtension.h"
#include "RunLoop/ForEachObject.h"

// Hides the cursor if rhMouseUsed is nonzero; freeMouse undoes it under the same condition.
void CRun::captureMouse() {
    if (playerInput.rhMouseUsed != 0) setCursorCount(-1);
}

void CRun::freeMouse() {
    if (playerInput.rhMouseUsed != 0) setCursorCount(0);
}

void CRun::setCursorCount(int count) {
    // Just the sign of the count matters: 0 and 1 both ask for the cursor, a negative count hides
    // it.
    rhApp->showCursor(count >= 0 ? 1 : -1);
}

void CRun::showMouse() {
    setCursorCount(1);
}

void CRun::hideMouse() {
    setCursorCount(-1);
}

bool CRun::isMouseOn() const {
    // This reads the application's own count, where 0 already means off, unlike in setCursorCount.
    return rhApp->cursorCount > 0;
}

namespace {

// Every sub-application object, in slot order.
template <class F> void forEachSubApplication(CRun& run, F f) {
    forEachObject(run, [&](CObject* object) {
        if (object->hoType != COI::OBJ_ZUB) return;
        if (auto* zub = dynamic_cast<CZUB*>(object)) f(*zub);
    });
}

} // namespace

void CRun::sendKey(int key, bool down) {
    forEachSubApplication(*this, [key, down](CZUB& zub) { zub.sendKey(key, down); });
}

// Adds to out without clearing it. A sub-application without a running child or a visible sprite
// is passed over.
void CRun::subApplicationsAt(int x, int y, std::vector<CRunApp*>& out) {
    forEachSubApplication(*this, [x, y, &out](CZUB& zub) {
        CRunApp* child = zub.subApp.get();
        if (child == nullptr || zub.appSprite == nullptr || !zub.appSprite->visible) return;
        // 64-bit edges keep the sums from overflowing. An offset of 100 and a width of 50 cover
        // 100 through 149.
        const int64_t left = child->xMouseOffset, top = child->yMouseOffset;
        if (x >= left && x < left + child->parentWidth && y >= top && y < top + child->parentHeight)
            out.push_back(child);
    });
}

void CRun::click() {
    forEachExtension(*this, [](CExtension& e) { e.click(); });
}

void CRun::doubleClick() {
    forEachExtension(*this, [](CExtension& e) { e.doubleClick(); });
}

// Extensions away from the pointer are called too, with false, so they learn that they have no
// focus. Where several overlap, each one under the pointer gets true.
void CRun::setFocus() {
    const int64_t x = playerInput.rh2MouseX, y = playerInput.rh2MouseY;
    forEachExtension(*this, [x, y](CExtension& e) {
        e.setFocus(x >= e.hoX && x < int64_t{e.hoX} + e.hoImgWidth && y >= e.hoY &&
                   y < int64_t{e.hoY} + e.hoImgHeight);
    });
}

// The first record under an id stays; a later one is destroyed on return, since this call owns it.
void CRun::addStorage(std::unique_ptr<CExtStorage> record, int id) {
    if (!record || getStorage(id) != nullptr) return;
    auto& list = rhApp->extensionStorage;
    if (!list) list = std::make_unique<std::vector<std::unique_ptr<CExtStorage>>>();
    record->id = id;
    list->push_back(std::move(record));
}

// The list keeps ownership. The pointer survives additions, as the records are held by unique_ptr,
// but not delStorage for its id.
CExtStorage* CRun::getStorage(int id) {
    if (!rhApp->extensionStorage) return nullptr;
    for (const auto& record : *rhApp->extensionStorage)
        if (record->id == id) return record.get();
    return nullptr;
}

void CRun::delStorage(int id) {
    if (!rhApp->extensionStorage) return;
    std::erase_if(*rhApp->extensionStorage, [id](const auto& record) { return record->id == id; });
}

void CRun::actPla_FinishLives(int player, int lives) {
    if (player < 0 || player >= MAX_PLAYERS) return;
    auto* table = rhApp->getLives();
    if (table == nullptr) return;
    int32_t& current = (*table)[static_cast<size_t>(player)];
    if (lives == current) return;
    // The event is pushed on the step from nonzero to 0, so it must be decided before current is
    // overwritten. Going from 1 to 0 pushes it, while 0 to 0 has already returned above.
    if (lives == 0 && current != 0 && rhEvtProg != nullptr)
        rhEvtProg->push_Event(0, codes::EVENT_NOMORELIVES, 0, nullptr, player);
    current = lives;
    update_PlayerObjects(player, COI::OBJ_LIVES, lives);
}

// The recorded input replaces the keys and the pointer while it plays.
CDemoRecord* CRun::playingDemo() const {
    // Null unless the mode is DEMOPLAY; rh4Demo keeps ownership of the record.
    return rh4DemoMode == CDemoRecord::DEMOPLAY ? rh4Demo.get() : nullptr;
}
