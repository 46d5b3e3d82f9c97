/*
 * Runs one frame of the application: builds its run header and object list, advances it loop by
 * loop and tears it down. initRunLoop sets up, each doRunLoop call plays one loop and returns 0
 * until an exit code ends the frame, and killRunLoop frees what was set up. A loop goes through
 * clock, input, objects, timer and queued events, end-of-loop callbacks, destruction, scrolling
 * and redisplay, so each stage sees the results of those before it. While paused, doRunLoop plays
 * no loop; a restart rebuilds the frame in place.
 */
#include "RunLoop/CRun.h"

#include <algorithm>
#include <limits>

#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "Application/CSoundPlayer.h"
#include "Application/CSysEvent.h"
#include "Events/CEventProgram.h"
#include "Events/CForEach.h"
#include "Events/EventCodes.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Extensions/CExtension.h"
#include "Frame/CLO.h"
#include "Frame/CLOList.h"
#include "Frame/CLayer.h"
#include "Host/Host.h"
#include "Movements/CMove.h"
#include "Movements/CMoveDef.h"
#include "Movements/CMoveDefList.h"
#include "OI/COI.h"
#include "OI/COIList.h"
#include "OI/CObjectCommon.h"
#include "Objects/CObject.h"
#include "Objects/CQuestion.h"
#include "RunLoop/CDemoRecord.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRunCollisions.h"
#include "RunLoop/ForEachExtension.h"
#include "RunLoop/TimerEvents.h"
#include "Services/Directions32.h"
#include "Services/Int32.h"
#include "Services/Prefetch.h"

namespace {

// OEFLAG_MOVEMENTS, OEFLAG_ANIMATIONS and OEFLAG_SPRITES of the definition:
// the objects redrawn from their common record.
constexpr int OEFLAGS_REDRAWN = 16 | 32 | 512;

} // namespace

// Only stores the pointers and builds the two helpers; the run header itself is filled by
// initRunLoop.
CRun::CRun(CRunApp* app, CRunFrame* frame)
    : rhApp(app), rhFrame(frame), collisions(std::make_unique<CRunCollisions>(*this)),
      evaluator(std::make_unique<CExpressionEvaluator>(this)) {}

// Defined here, where the types behind the owning pointers are complete and can be deleted.
CRun::~CRun() = default;

// ---------------------------------------------------------------------------
// Set-up and tear-down

void CRun::initRunLoop(bool bFade) {
    // The header comes first: it sizes the slot list and fetches rhEvtProg, which the later steps
    // use.
    allocRunHeader();
    // Set after allocRunHeader, which keeps only GAMEFLAGS_PLAY of the old flags and would clear
    // it. While it is set, f_GameLoop does not run the always-events.
    if (bFade) rhGameFlags |= GAMEFLAGS_FIRSTLOOPFADEIN;
    initAsmLoop();
    y_InitLevel();
    prepareFrame();
    drawLevel();
    hideShowLayers();
    createFrameObjects();
    loadGlobalObjectsData();
    rhEvtProg->prepareProgram();
    rhEvtProg->assemblePrograms(this);
    captureMouse();
    rhQuitParam = 0;
    f_InitLoop();
    rhEvtProg->HandleKeyRepeat();
    rh2PauseTimer = 0;
    // The clock's base is taken again as the last step, so the first delta leaves out what ran
    // since f_InitLoop.
    rhTimerOld = hostClock();
}

void CRun::allocRunHeader() {
    // A frame without an event block has no slot count; it still gets the
    // floor, so no slot lookup can fall outside the list.
    const int maxObjects = std::max(rhFrame->maxObjects, CEventProgram::MIN_OBJECTS);
    rhObjectList.assign(static_cast<size_t>(maxObjects), nullptr);
    rhFreeSlotHint = 0;
    rhEvtProg = rhFrame->evtProg.get();

    rhMaxOI = 0;
    // Counts the definitions that prepareFrame will enter, with the same two tests; rhOiList is
    // reserved by this count.
    for (const auto& oi : rhApp->OIList->ois)
        if ((oi->oiFlags & COI::OILF_CURFRAME) != 0 && oi->oiType >= COI::OBJ_SPR) ++rhMaxOI;

    // A stored seed of -1 asks for a varying one, the low 16 bits of the clock. Any other value is
    // used as it is, so the random sequence starts alike each time.
    randomGenerator.rh3Graine =
        rhFrame->m_wRandomSeed == -1 ? static_cast<int32_t>(hostClock() & 0xFFFF) : rhFrame->m_wRandomSeed;

    // One entry per 32 slots and one more for the remainder: 100 slots give 3 + 1 = 4.
    rhDestroyList.assign(static_cast<size_t>(maxObjects / 32 + 1), 0);
    rhMaxObjects = maxObjects;
    playerInput.rhNPlayers = rhEvtProg->nPlayers;

    rhWindowX = rhFrame->leX;
    rhWindowY = rhFrame->leY;
    // -1 marks a side without a limit; UNBOUNDED_LEVEL takes its place so that f_InitLoop can
    // compute its limits as for any other level.
    rhLevelSx = rhFrame->leVirtualRect.right == -1 ? UNBOUNDED_LEVEL : rhFrame->leVirtualRect.right;
    rhLevelSy = rhFrame->leVirtualRect.bottom == -1 ? UNBOUNDED_LEVEL : rhFrame->leVirtualRect.bottom;

    rhNObjects = 0;
    rhQuit = 0;
    rhQuitBis = 0;
    rhGameFlags &= GAMEFLAGS_PLAY;
    rhGameFlags |= GAMEFLAGS_LIMITEDSCROLL | GAMEFLAGS_REALGAME;
    playerInput.rhWheelCount = -1;

    evaluator->allocStacks();

    playerInput.rhPlayer = {};
    playerInput.rh2OldPlayer = {};
    playerInput.rh2NewPlayer = {};
    playerInput.rh2InputMask = {};

    rhEvtProg->rh2CurrentClick = -1;
    rh4MvtTimerCoef = 0;
    rhFrame->rhOK = true;
}

int CRun::prepareFrame() {
    rhGameFlags |= GAMEFLAGS_LOADONCALL | GAMEFLAGS_INITIALISING;
    rh2CreationCount = 0;

    rhOiList.clear();
    rhOiList.reserve(static_cast<size_t>(rhMaxOI));
    for (const auto& oi : rhApp->OIList->ois) {
        if ((oi->oiFlags & COI::OILF_CURFRAME) == 0 || oi->oiType < COI::OBJ_SPR) continue;
        auto info = std::make_unique<CObjInfo>();
        info->copyData(*oi);
        info->oilHFII = -1;
        // A text or question definition keeps the handle of the first level object that uses it;
        // the others stay at -1.
        if ((oi->oiType == COI::OBJ_TEXT || oi->oiType == COI::OBJ_QUEST) && rhFrame->LOList) {
            CLOList& los = *rhFrame->LOList;
            // next_LevObj goes on from a position that the list itself holds, so nothing inside
            // this loop may start another walk over it.
            for (CLO* lo = los.first_LevObj(); lo != nullptr; lo = los.next_LevObj()) {
                if (lo->loOiHandle == oi->oiHandle) {
                    info->oilHFII = lo->loHandle;
                    break;
                }
            }
        }
        // A mouse-steered movement marks its player; the bits only add up.
        if (const auto* common = dynamic_cast<const CObjectCommon*>(oi->oiOC.get());
            common && (common->ocOEFlags & CObjectCommon::OEFLAG_MOVEMENTS) != 0 && common->ocMovements) {
            for (const auto& move : common->ocMovements->moveList) {
                // Controls 1 to 4 become bits 0 to 3: mvControl 3 sets 1 << 2 = 4, the bit that
                // f_PlayerInput tests for the third player.
                if (move->mvType == CMoveDef::MVTYPE_MOUSE && move->mvControl >= 1 && move->mvControl <= 4)
                    playerInput.rhMouseUsed |= 1 << (move->mvControl - 1);
            }
        }
        rhOiList.push_back(std::move(info));
    }

    for (const auto& layer : rhFrame->layers)
        layer->nZOrderMax = 1;
    return 0;
}

void CRun::initAsmLoop() {
    std::fill(rhObjectList.begin(), rhObjectList.end(), nullptr);
}

void CRun::f_InitLoop() {
    rhTimerOld = hostClock();
    rhTimer = 0;
    rhLoopCount = 0;
    rhQuit = 0;
    rhQuitBis = 0;

    rhDestroyPos = 0;
    std::fill(rhDestroyList.begin(), rhDestroyList.end(), 0);

    rh3WindowSx = rhFrame->leEditWinWidth;
    rh3WindowSy = rhFrame->leEditWinHeight;

    // The kill limits lie one border outside the level on every side.
    rh3XMinimumKill = -GAME_XBORDER;
    rh3YMinimumKill = -GAME_YBORDER;
    rh3XMaximumKill = int32::wrappingAdd(rhLevelSx, GAME_XBORDER);
    rh3YMaximumKill = int32::wrappingAdd(rhLevelSy, GAME_YBORDER);

    rh3DisplayX = rhWindowX;
    // The active zone is the window plus a margin. Where the margin would pass the level's edge,
    // the zone opens up to the kill limit instead, so a window at x = 0 gets -GAME_XBORDER.
    rh3XMinimum = rhWindowX - COLMASK_XMARGIN;
    if (rh3XMinimum < 0) rh3XMinimum = rh3XMinimumKill;
    rh3DisplayY = rhWindowY;
    rh3YMinimum = rhWindowY - COLMASK_YMARGIN;
    if (rh3YMinimum < 0) rh3YMinimum = rh3YMinimumKill;

    // Summed in 64 bits, so that a window far out is compared correctly with the level size before
    // the result is wrapped.
    const int64_t xMax = int64_t{rhWindowX} + rh3WindowSx + COLMASK_XMARGIN;
    rh3XMaximum = xMax > rhLevelSx ? rh3XMaximumKill : int32::wrap(xMax);
    const int64_t yMax = int64_t{rhWindowY} + rh3WindowSy + COLMASK_YMARGIN;
    rh3YMaximum = yMax > rhLevelSy ? rh3YMaximumKill : int32::wrap(yMax);

    rh3Scrolling = 0;
    rh4EventCount = 0;
    rh4TimeOut = 0;
    rh2PauseCompteur = 0;

    for (int p = 0; p < MAX_PLAYERS; ++p) {
        playerInput.rhPlayer[p] = 0;
        playerInput.rh2OldPlayer[p] = 0;
        // All eight bits of every player's word pass at the start.
        playerInput.rh2InputMask[p] = 255;
    }
    playerInput.rh2MouseKeys = 0;

    rhEvtProg->rh2ActionEndRoutine = false;
    rhEvtProg->rh4CheckDoneInstart = false;
    rh4PauseKey = 0;

    bodiesCreated = false;
    rh4PhysicsSearched = false;
    rh4PhysicsBase = nullptr;
    rh4TimerEvents.reset();
    // The creation ids start again with the frame, so no list may carry over.
    rh4ForEachs.reset();
    rh4CurrentForEach = nullptr;
    rh4CurrentForEach2 = nullptr;
    rh4DemoMode = CDemoRecord::DEMONOTHING;
    // Drops any playback, so a recording has to be attached and started after this call.
    rh4Demo.reset();
}

int CRun::killRunLoop(int quit, bool bLeaveSamples) {
    // A code above LOOPEXIT_QUIT is reported as LOOPEXIT_ENDGAME. The parameter is copied before
    // the tear-down can change it.
    if (quit > LOOPEXIT_QUIT) quit = LOOPEXIT_ENDGAME;
    const int quitParam = rhQuitParam;

    // Global objects are saved while the frame's objects still exist; killFrameObjects comes next.
    saveGlobalObjectsData();
    killFrameObjects();
    y_KillLevel(bLeaveSamples);
    rhEvtProg->unBranchPrograms();
    freeMouse();
    freeRunHeader();
    resetFrameLayers(-1, true);

    // The exit code fills the low 16 bits and the parameter the high ones: quit 3 with parameter 5
    // gives 5 * 65536 + 3 = 327683.
    return static_cast<int32_t>((static_cast<uint32_t>(quitParam) << 16) |
                                (static_cast<uint32_t>(quit) & 0xFFFF));
}

// rhOK brackets the header's life: allocRunHeader raises it as its last step, and it falls here
// before the lists are emptied.
void CRun::freeRunHeader() {
    rhFrame->rhOK = false;
    rhObjectList.clear();
    rhDisplayChanged.clear();
    rhOiList.clear();
    rhDestroyList.clear();
    evaluator->freeStacks();
}

// ---------------------------------------------------------------------------
// The loop

int CRun::doRunLoop() {
    // While paused no loop runs: the call only watches for the key that resumes and serves an open
    // question.
    if (rh2PauseCompteur > 0) {
        if (rhQuit == LOOPEXIT_PAUSEGAME) {
            // A negative rh4PauseKey lets any new key resume; otherwise that key itself must be
            // down. keyNew is cleared even on a mismatch, so each new key is judged once.
            const bool keyed =
                rh4PauseKey < 0 || (rh4PauseKey < CRunApp::MAX_VK && rhApp->getKeyState(rh4PauseKey));
            if (rhApp->keyNew && keyed) {
                resume();
                rhQuit = 0;
            }
            rhApp->keyNew = false;
        }
        if (auto* question = dynamic_cast<CQuestion*>(questionObjectOn.get(*this)))
            question->handleQuestion();
        return 0;
    }

    rhApp->appRunFlags |= CRunApp::ARF_INGAMELOOP;
    const int quit = f_GameLoop();
    rhApp->appRunFlags &= ~CRunApp::ARF_INGAMELOOP;

    // Queued system events run after the loop, outside ARF_INGAMELOOP. Clicks that a recording
    // queued in playStep get here within the same call.
    if (!rhApp->sysEvents.empty()) {
        // By index: an event may queue another, which then runs too.
        for (size_t i = 0; i < rhApp->sysEvents.size(); ++i)
            rhApp->sysEvents[i]->execute(this);
        rhApp->sysEvents.clear();
    }

    // Pause and restart are dealt with here and reported as 0, so the caller sees only codes that
    // leave the frame.
    switch (quit) {
    case 0:
        return 0;
    case LOOPEXIT_PAUSEGAME:
        pause();
        rhApp->keyNew = false;
        return 0;
    case LOOPEXIT_RESTART:
        inPlaceRestart();
        rhQuitParam = 0;
        return 0;
    case LOOPEXIT_QUIT:
    case LOOPEXIT_ENDGAME:
        // When the code came through rhQuit, f_GameLoop has already raised the end-of-frame event;
        // this one follows it.
        rhEvtProg->handle_GlobalEvents(codes::EVENT_ENDOFAPPLICATION);
        return quit;
    default:
        return quit;
    }
}

namespace {

// Each object's step reads its record, its components and its display
// item: fetching them some slots ahead overlaps the waits for memory. The
// record first, then, once its pointers are at hand, the components and the
// display item, then the movement the movement component points to.
[[gnu::always_inline]] inline void prefetchAhead(const std::vector<CObject*>& objects, int slot) {
    // The distances shrink with the depth of the pointer chain: slot 20 has its record fetched
    // from slot 8, its components from slot 14 and its movement from slot 17. Empty slots and
    // those past the end are passed over.
    constexpr size_t kRecordAhead = 12, kComponentsAhead = 6, kMovementAhead = 3;
    const size_t at = static_cast<size_t>(slot);
    if (at + kRecordAhead < objects.size())
        if (const CObject* o = objects[at + kRecordAhead]) o->prefetchStepFields();
    if (at + kComponentsAhead < objects.size())
        if (const CObject* o = objects[at + kComponentsAhead]) {
            if (o->roc) prefetchBytes(o->roc.get(), sizeof(CRCom));
            if (o->rom) prefetchBytes(o->rom.get(), sizeof(CRMvt));
            if (o->roa) prefetchBytes(o->roa.get(), sizeof(CRAni));
            if (o->ros) prefetchBytes(o->ros.get(), sizeof(CRSpr));
            o->prefetchDisplay();
        }
    if (at + kMovementAhead < objects.size())
        if (const CObject* o = objects[at + kMovementAhead]; o != nullptr && o->rom && o->rom->rmMovement)
            prefetchBytes(o->rom->rmMovement.get(), sizeof(CMove));
}

} // namespace

int CRun::f_GameLoop() {
    if (rhFrame == nullptr || rh2PauseCompteur != 0) return 0;

    // Bodies are made once per frame start, in the first loop that finds a physics object;
    // f_InitLoop clears the flag.
    if (rh4PhysicsObject && !bodiesCreated) {
        CreateBodies();
        bodiesCreated = true;
    }

    // Clock.
    const int32_t t = int32::wrap(hostClock() - rhTimerOld);
    // rhTimer still holds the time of the loop before, so the difference must be taken before it
    // is replaced: t at 1050 and rhTimer at 1030 give 20.
    const int32_t delta = int32::wrappingSub(t, rhTimer);
    rhTimer = t;
    rhTimerDelta = delta;
    rh4TimeOut = int32::wrappingAdd(rh4TimeOut, delta);
    rhLoopCount = int32::wrappingAdd(rhLoopCount, 1);
    // Scales movement by elapsed time: a delta of 20 and a timer base of 50 give 20 * 50 / 1000 =
    // 1.0.
    rh4MvtTimerCoef = static_cast<double>(delta) * rhFrame->m_dwMvtTimerBase / 1000.0;

    // The recording is stepped first, since f_PlayerInput reads the state that this decodes.
    if (CDemoRecord* demo = playingDemo()) demo->playStep();

    playerInput.f_PlayerInput();

    // Every object in slot order; one created above the current slot during
    // the walk is handled in the same walk.
    if (rhNObjects != 0) {
        const int slots = static_cast<int>(rhObjectList.size());
        // Counts the objects still to visit, so the walk can stop before the end of the list.
        // rh4ObjectAddCreate is zeroed before each handler and added back after it: with 3 left
        // and 1 added, 3 + 1 - 1 leaves 3.
        int remaining = rhNObjects;
        int slot = 0;
        do {
            rh4ObjectAddCreate = 0;
            while (slot < slots && rhObjectList[static_cast<size_t>(slot)] == nullptr)
                ++slot;
            // Ends the walk even if remaining is still above zero, so the index cannot pass the
            // list.
            if (slot >= slots) break;
            CObject* object = rhObjectList[static_cast<size_t>(slot)];
            prefetchAhead(rhObjectList, slot);
            // Done for every object visited, even one whose routine is not called, so
            // hoPrevNoRepeat always comes from the loop before.
            object->hoPrevNoRepeat = std::move(object->hoBaseNoRepeat);
            if (object->hoCallRoutine) {
                rh4ObjectCurCreate = slot;
                object->handle();
            }
            remaining += rh4ObjectAddCreate;
            ++slot;
            --remaining;
        } while (remaining > 0);
    }

    rh3CollisionCount = int32::wrappingAdd(rh3CollisionCount, 1);

    rhEvtProg->compute_TimerEvents();
    rhEvtProg->handle_TimerEvents();
    if (rhEvtProg->rhEventAlways && (rhGameFlags & GAMEFLAGS_FIRSTLOOPFADEIN) == 0)
        rhEvtProg->computeEventList(0, nullptr);
    rhEvtProg->handle_PushedEvents();

    // Callbacks come before destruction and redisplay, so what they change can still be taken up
    // in this loop.
    eoglList_call();
    destroy_List();

    doScroll();
    modif_ChangedObjects();

    rhEvtProg->rh2CurrentClick = -1;
    rh4EventCount = int32::wrappingAdd(rh4EventCount, 1);

    // The collection hint of the root application: a native program has no
    // collector to hint, so only its rhythm is kept.
    if (rhApp->host != nullptr && rhLoopCount - nLoopGC >= static_cast<int>(rhApp->host->tickRate() * 1.51))
        nLoopGC = rhLoopCount;

    // rhQuit outranks rhQuitBis, and a code from rhQuitBis returns without an end-of-frame event.
    if (rhQuit == 0) return rhQuitBis;
    // Pause and restart fall to the default case and raise no event, since the frame goes on or
    // begins again.
    switch (rhQuit) {
    case LOOPEXIT_NEXTLEVEL:
    case LOOPEXIT_PREVLEVEL:
    case LOOPEXIT_ENDGAME:
    case LOOPEXIT_GOTOLEVEL:
    case LOOPEXIT_QUIT:
    case LOOPEXIT_NEWGAME:
        rhEvtProg->handle_GlobalEvents(codes::EVENT_ENDOFFRAME);
        break;
    default:
        break;
    }
    return rhQuit;
}

// Exit code 101: the frame starts again with the same run header and the
// same loaded frame, without its end-of-frame event.
void CRun::inPlaceRestart() {
    f_StopSamples();
    killFrameObjects();
    y_KillLevel(false);
    resetFrameLayers(-1, false);
    rhEvtProg->unBranchPrograms();
    freeMouse();
    freeRunHeader();
    // The scroll position goes back to 0 before allocRunHeader copies leX and leY into the window
    // position.
    rhFrame->leX = rhFrame->leLastScrlX = rh3DisplayX = 0;
    rhFrame->leY = rhFrame->leLastScrlY = rh3DisplayY = 0;
    rhApp->resetLayers();
    // From here on the steps mirror initRunLoop, but the level is drawn before prepareFrame and no
    // fade flag is set.
    allocRunHeader();
    initAsmLoop();
    y_InitLevel();
    drawLevel();
    prepareFrame();
    createFrameObjects();
    loadGlobalObjectsData();
    rhEvtProg->prepareProgram();
    rhEvtProg->assemblePrograms(this);
    f_InitLoop();
    rhEvtProg->HandleKeyRepeat();
    captureMouse();
}

void CRun::pause() {
    // Pausing does not nest: a second call keeps the start time of the first, and one resume ends
    // the pause.
    if (rh2PauseCompteur != 0) return;
    rh2PauseCompteur = 1;
    rh2PauseTimer = hostClock();
    // The pointer shows during a pause whatever the cursor count says.
    if (rhApp->host != nullptr) rhApp->host->showPointer(true);
    if (rhApp->soundPlayer) rhApp->soundPlayer->pause();
    rhApp->keyNew = false;
    forEachExtension(*this, [](CExtension& e) { e.pauseRunObject(); });
}

void CRun::resume() {
    if (rh2PauseCompteur == 0) return;
    rh2PauseCompteur = 0;
    forEachExtension(*this, [](CExtension& e) { e.continueRunObject(); });
    if (rhApp->soundPlayer) rhApp->soundPlayer->resume();
    captureMouse();
    rhApp->flushKeyboard();
    // Moves the clock's base by the length of the pause: stopped at 5000 and resumed at 8000,
    // rhTimerOld gains 3000 and the next delta leaves the pause out.
    rhTimerOld += hostClock() - rh2PauseTimer;
    rh4PauseKey = 0;
    // Raised last, when the clock is corrected and the pause count is 0, so its lines run in a
    // live frame.
    rhEvtProg->handle_GlobalEvents(codes::EVENT_ENDOFPAUSE);
}

// ---------------------------------------------------------------------------
// Directions

int CRun::get_DirFromPente(int dx, int dy) {
    // Directions run from 0 to 31 anticlockwise from the right, with y growing downwards, so
    // straight down is 24 and straight up 8. The axes are settled here without Directions32; a
    // zero vector gives 24.
    if (dx == 0) return dy >= 0 ? 24 : 8;
    if (dy == 0) return dx > 0 ? 0 : 16;
    return Directions32::dirOfVector(dx, dy);
}

// The movement's own direction wins; without a movement rcDir stands in, and 0 when there is no
// common component either.
int CRun::getDir(CObject* object) const {
    if (object->rom && object->rom->rmMovement) return object->rom->rmMovement->getDir();
    return object->roc ? object->roc->rcDir : 0;
}

// ---------------------------------------------------------------------------
// End-of-loop callbacks and redisplay

void CRun::eoglList_addObject(CExtension* object) {
    if (object == nullptr) return;
    if (!eoglList) eoglList = std::make_unique<std::vector<ObjectRef>>();
    const ObjectRef ref = ObjectRef::of(object);
    // An object that asks twice in one loop is still called once.
    if (std::find(eoglList->begin(), eoglList->end(), ref) == eoglList->end()) eoglList->push_back(ref);
}

void CRun::eoglList_call() {
    if (!eoglList) return;
    // A callback may ask again for the next loop.
    std::vector<ObjectRef> calls;
    // Swapping first leaves eoglList empty but usable, so additions made during the calls cannot
    // invalidate the walk below.
    calls.swap(*eoglList);
    for (const ObjectRef& ref : calls) {
        // The cast passes null through, so a reference that no longer finds an extension is
        // skipped.
        auto* object = dynamic_cast<CExtension*>(ref.get(*this));
        if (object != nullptr && object->ext) object->ext->onEndOfGameLoop();
    }
}

void CRun::modif_ChangedObjects() {
    // A slot may have been emptied or refilled since it was noted, so the object, its kind and its
    // rcChanged flag are checked again before the redraw.
    rhDisplayChanged.take([this](int slot) {
        CObject* object = static_cast<size_t>(slot) < rhObjectList.size() ? rhObjectList[static_cast<size_t>(slot)]
                                                                          : nullptr;
        if (object != nullptr && (object->hoOEFlags & OEFLAGS_REDRAWN) != 0 && object->roc &&
            object->roc->rcChanged) {
            object->modif();
            object->roc->rcChanged = false;
        }
    });
}

void CRun::f_StopSamples() {}

// ---------------------------------------------------------------------------
// Collisions

bool CRun::newHandle_Collisions(CObject* object) {
    // This and the queries below only pass their arguments on to the CRunCollisions helper, which
    // was built with this run; a change in how they test belongs there.
    return collisions->newHandle_Collisions(object);
}

bool CRun::colMask_TestObject_IXY(CObject* object, int image, double angle, double scaleX, double scaleY,
                                  int x, int y, int footBand, int testType) {
    return collisions->colMask_TestObject_IXY(object, image, angle, scaleX, scaleY, x, y, footBand, testType);
}

bool CRun::colMask_Test_XY(int x, int y, int nLayer, int testType) {
    return collisions->colMask_Test_XY(x, y, nLayer, testType);
}

bool CRun::colMask_Test_Rect(int x, int y, int w, int h, int nLayer, int testType) {
    return collisions->colMask_Test_Rect(x, y, w, h, nLayer, testType);
}

// pairs lists the partners to test as (handle, list index). Null differs from an empty list: it
// takes every object as a partner. The caller owns the returned list.
std::unique_ptr<std::vector<CObject*>> CRun::objectAllCol_IXY(CObject* object, int image, double angle,
                                                              double scaleX, double scaleY, int x, int y,
                                                              const std::vector<std::pair<int, int>>* pairs) {
    return collisions->objectAllCol_IXY(object, image, angle, scaleX, scaleY, x, y, pairs);
}

const CRect* CRun::y_GetLadderAt(int nLayer, int x, int y) {
    return collisions->y_GetLadderAt(nLayer, x, y);
}

bool CRun::getMouseOnObjectsEDX(int oiList, bool negate) {
    return collisions->getMouseOnObjectsEDX(oiList, negate);
}

CObject* CRun::getObjectAtXY(int x, int y) {
    return collisions->getObjectAtXY(x, y);
}
