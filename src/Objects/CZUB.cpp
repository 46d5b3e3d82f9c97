/*
 * Plays another frame of the application as a child, inside a container put on the parent's
 * control plane. startZUB checks the request, builds the container and the child, and starts it;
 * handle then places the container and steps the child once per call. The frame and restart
 * operations only leave a quit code in the child's run header. However the child ends, dropChild
 * and releaseChild take it down and give back its place in the count kept by the root application.
 */
#include "Objects/CZUB.h"

#include "Application/CRunApp.h"
#include "Host/Display.h"
#include "OI/CDefZUB.h"
#include "OI/CObjectCommon.h"
#include "RunLoop/CRun.h"
#include "Services/Int32.h"

CZUB::CZUB() = default;

CZUB::~CZUB() {
    releaseChild();
}

const CDefZUB* CZUB::def() const {
    return hoCommon != nullptr ? dynamic_cast<const CDefZUB*>(hoCommon->ocObject.get()) : nullptr;
}

void CZUB::init(CObjectCommon* /*common*/, CCreateObjectInfo* /*cob*/) {
    startZUB(-1);
}

void CZUB::startZUB(int start) {
    const CDefZUB* block = def();
    if (block == nullptr) return;
    hoImgWidth = block->odCx;
    hoImgHeight = block->odCy;
    odOptions = block->odOptions;
    // A stretched child also counts as custom-sized, so both bits reach setParentApp together.
    if ((odOptions & ZUBF_STRETCH) != 0) odOptions |= ZUBF_CUSTOMSIZE;
    if (start == -1) start = (odOptions & ZUBF_INTERNAL) != 0 ? block->odNStartFrame : 0;

    CRun& run = *hoAdRunHeader;
    CRunApp* parent = run.rhApp;
    // Only a frame of this same application is played: with 3 frames, start 2 passes and start 3
    // is refused.
    if (!block->odName.empty() || (odOptions & ZUBF_INTERNAL) == 0 || start >= parent->gaNbFrames) return;
    // A frame that this application or one of its ancestors plays would
    // nest applications without end (frame A showing B showing A ...).
    if (parent->playsFrameInChain(start)) return;
    if (parent->depth() >= CRunApp::MAX_SUBAPP_DEPTH) {
        parent->debug("sub-application not started: nested too deep");
        return;
    }
    // The count lives in the root application, so children at every depth share one limit.
    CRunApp& root = parent->root();
    if (root.liveSubApps >= CRunApp::MAX_SUBAPPS) {
        parent->debug("sub-application not started: too many running");
        return;
    }

    // Level position less the scroll: hoX 500 with rhWindowX 200 puts the container at 300.
    // Widened to 64 bits first, so the subtraction cannot overflow.
    appSprite = std::make_unique<host::Container>();
    appSprite->x = int64_t{hoX} - run.rhWindowX;
    appSprite->y = int64_t{hoY} - run.rhWindowY;
    if (parent->planeControls) parent->planeControls->addChild(appSprite.get());
    bVisible = hoCommon != nullptr && (hoCommon->ocFlags2 & CObjectCommon::OCFLAGS2_VISIBLEATSTART) != 0;
    appSprite->visible = bVisible;
    // Remembers what the container and the child are given here, so the first handle sees no
    // change unless the object has moved since.
    oldX = hoX;
    oldY = hoY;
    oldWidth = hoImgWidth;
    oldHeight = hoImgHeight;

    subApp = std::make_unique<CRunApp>(parent->qdm, nullptr,
                                       std::vector<std::pair<std::u16string, std::u16string>>{}, std::u16string{});
    // Paired with the decrement in releaseChild, which runs for any existing subApp; the two must
    // stay matched or the limit drifts.
    ++root.liveSubApps;
    subApp->setParentApp(parent, start, odOptions, appSprite.get(), hoImgWidth, hoImgHeight);
    subApp->load();
    subApp->startApplication();
    placeMouseOffsets();
    subApp->playApplication(true);
}

void CZUB::placeMouseOffsets() {
    // The container stands on the control plane, which the parent places
    // at its frame's offset in its own container.
    const CRunApp& parent = *hoAdRunHeader->rhApp;
    // Summed in 64 bits and then wrapped to 32, so large offsets do not overflow a signed int.
    // Needs both subApp and appSprite, hence the call only after both are made.
    subApp->setMouseOffsets(
        int32::wrap(int64_t{parent.xMouseOffset} + parent.xOffset + int32::truncate(appSprite->x)),
        int32::wrap(int64_t{parent.yMouseOffset} + parent.yOffset + int32::truncate(appSprite->y)));
}

void CZUB::handle() {
    if (rom) rom->move();
    if (!subApp) return;
    if (hoX != oldX || hoY != oldY) {
        if (hoImgWidth != oldWidth || hoImgHeight != oldHeight) {
            subApp->changeWindowDimensions(hoImgWidth, hoImgHeight);
            oldWidth = hoImgWidth;
            oldHeight = hoImgHeight;
        }
        appSprite->x = int64_t{hoX} - hoAdRunHeader->rhWindowX;
        appSprite->y = int64_t{hoY} - hoAdRunHeader->rhWindowY;
        oldX = hoX;
        oldY = hoY;
        placeMouseOffsets();
    }
    // False means the child has finished. It is destroyed at once, so the return must come before
    // subApp is read below.
    if (!subApp->playApplication(false)) {
        dropChild();
        return;
    }
    // The previous step's frame is kept for frameChanged: going from frame 0 to 2 leaves 0 and 2
    // here, and the next step makes both 2, so the change shows for one step only.
    oldLevel = level;
    level = subApp->currentFrame;
}

void CZUB::endChild() {
    if (!subApp) return;
    // endFrame is called only while a frame is being played; in other states the application is
    // ended directly.
    if (subApp->appRunningState == CRunApp::SL_FRAMELOOP) subApp->endFrame();
    dropChild();
}

// The order matters: the container leaves the plane first, the application ends while the child
// still exists, and only then are both freed. Callers make sure that subApp is set.
void CZUB::dropChild() {
    destroyObject();
    subApp->endApplication();
    releaseChild();
}

void CZUB::releaseChild() {
    // The root is reached through the child, so the count goes down before the child is reset.
    // Without a child this does nothing, which lets the destructor call it after kill.
    if (subApp) --subApp->root().liveSubApps;
    // The child's planes live in the container: the child goes first.
    subApp.reset();
    appSprite.reset();
}

void CZUB::kill(bool /*fast*/) {
    endChild();
}

void CZUB::destroyObject() {
    if (appSprite) appSprite->removeFromParent();
}

void CZUB::setHandCursor(bool on) {
    if (appSprite) appSprite->handCursor = on;
}

void CZUB::sendKey(int code, bool down) {
    if (subApp) subApp->receiveKey(code, down);
}

// Null both without a child and while the child has no run header, so callers need one test for
// the two cases.
CRun* CZUB::childRun() const {
    return subApp ? subApp->run.get() : nullptr;
}

void CZUB::setQuit(int code, int param) {
    if (CRun* r = childRun()) {
        r->rhQuit = code;
        r->rhQuitParam = param;
    }
}

void CZUB::nextFrame() {
    if (CRun* r = childRun()) r->rhQuit = CRun::LOOPEXIT_NEXTLEVEL;
}

void CZUB::previousFrame() {
    if (CRun* r = childRun()) r->rhQuit = CRun::LOOPEXIT_PREVLEVEL;
}

void CZUB::jumpFrame(int n) {
    // Bit 0x8000 is set beside the frame index: frame 5 is sent as 0x8005. Indices stay below
    // 4096, so they never touch that bit. Out-of-range numbers are ignored.
    if (n >= 0 && n < MAX_JUMP_FRAME) setQuit(CRun::LOOPEXIT_GOTOLEVEL, 0x8000 | n);
}

void CZUB::restartFrame() {
    if (CRun* r = childRun()) r->rhQuit = CRun::LOOPEXIT_RESTART;
}

void CZUB::endApp() {
    if (CRun* r = childRun()) r->rhQuit = CRun::LOOPEXIT_ENDGAME;
}

// With a frame in play the child is asked to restart itself. Otherwise whatever is left of it is
// dropped and a new child is started from the definition, which also works after the child has
// finished.
void CZUB::restartApp() {
    if (CRun* r = childRun()) {
        r->rhQuit = CRun::LOOPEXIT_NEWGAME;
        return;
    }
    endChild();
    startZUB(-1);
}

void CZUB::pause() {
    if (CRun* r = childRun()) r->pause();
}

void CZUB::resume() {
    if (CRun* r = childRun()) r->resume();
}

bool CZUB::isPaused() const {
    const CRun* r = childRun();
    return r != nullptr && r->rh2PauseCompteur != 0;
}

void CZUB::hide() {
    if (!appSprite) return;
    appSprite->visible = false;
    bVisible = false;
}

void CZUB::show() {
    if (subApp) subApp->flushKeyboard();
    if (!appSprite) return;
    appSprite->visible = true;
    bVisible = true;
}

void CZUB::bringToFront() {
    if (!subApp || !bVisible || !appSprite) return;
    // Added again to the plane it already stands on; a container without a parent stays off the
    // planes.
    if (host::Container* plane = appSprite->parent()) plane->addChild(appSprite.get());
}

void CZUB::setWidth(int w) {
    // Only records the size; the child's window is changed from handle.
    if (subApp) hoImgWidth = w;
}

void CZUB::setHeight(int h) {
    if (subApp) hoImgHeight = h;
}

CValue CZUB::getGlobalValue(int n) {
    // Without a child, values read as 0 and strings as empty, and writes are dropped.
    if (!subApp) return CValue(0);
    return subApp->getGlobalValueAt(n);
}

void CZUB::setGlobalValue(int n, const CValue& value) {
    if (subApp) subApp->setGlobalValueAt(n, value);
}

std::u16string CZUB::getGlobalString(int n) {
    return subApp ? subApp->getGlobalStringAt(n) : std::u16string();
}

void CZUB::setGlobalString(int n, std::u16string_view text) {
    if (subApp) subApp->setGlobalStringAt(n, text);
}
