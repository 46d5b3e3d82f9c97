// The frame state machine (see CRunApp.h): one step a host tick, frames
// started, looped and ended, and the end of the application.
#include "Application/CRunApp.h"

#include <algorithm>

#include "Application/CRunFrame.h"
#include "Application/CSoundPlayer.h"
#include "Events/CEventProgram.h"
#include "Host/Host.h"
#include "RunLoop/CRun.h"
#include "Services/CFile.h"
#include "Services/CServices.h"

void CRunApp::stepApplication() {
    if (!playApplication(false)) endApplication();
}

// Runs states until the current frame wants another tick, the start limit is reached or the game
// ends. A frame just started also gets its first loop in the same call. False means the
// application has quit, and stepApplication() then closes it down.
bool CRunApp::playApplication(bool bOnlyRestartApp) {
    int starts = 0;
    bool go = true;
    while (go && !quit) {
        switch (appRunningState) {
        case SL_RESTART:
            // The state moves on to SL_STARTFRAME before the limit is tested, so when the step
            // stops here the next call starts the frame without initialising the values again.
            initGlobal();
            nextFrame = startFrame;
            appRunningState = SL_STARTFRAME;
            killGlobalData();
            if (bOnlyRestartApp || starts >= MAX_FRAME_STARTS_PER_TICK) {
                go = false;
                break;
            }
            startTheFrame();
            ++starts;
            break;
        case SL_STARTFRAME:
            // Frames that end in their first loop would otherwise chain without end inside one
            // tick. The state is left unchanged, so the next tick carries on with the start.
            if (starts >= MAX_FRAME_STARTS_PER_TICK) {
                go = false;
                break;
            }
            startTheFrame();
            ++starts;
            break;
        case SL_FRAMELOOP:
            if (loopFrame())
                go = false;
            else
                endFrame();
            break;
        case SL_ENDFRAME:
            endFrame();
            break;
        default:
            go = false;
            break;
        }
    }
    return appRunningState != SL_QUIT;
}

void CRunApp::startTheFrame() {
    // The restart step and the exit codes lead only to existing frames; a
    // game without frames has nothing to play.
    if (nextFrame < 0 || nextFrame >= gaNbFrames) {
        appRunningState = SL_QUIT;
        return;
    }
    // A frame that follows itself is still loaded, because endFrame() kept it, and is set up again
    // without reading the file. A new one is loaded into a local first, so a load that throws
    // leaves the old frame in place. The old run goes before the frame it was built on.
    if (nextFrame != currentFrame || !frame) {
        auto loaded = std::make_unique<CRunFrame>(this);
        loaded->loadFullFrame(nextFrame);
        run.reset();
        frame = std::move(loaded);
    }
    currentFrame = nextFrame;
    frame->leX = frame->leY = 0;
    frame->leLastScrlX = frame->leLastScrlY = 0;
    frame->rhOK = false;
    frame->levelQuit = 0;

    initScreenZoom();

    if (isRoot() && mainSprite != nullptr) {
        // The border shape is made once and put at index 0, behind the container's other children;
        // later frames only redraw it.
        if (!mainDrawing_) {
            mainDrawing_ = std::make_unique<host::Shape>();
            mainSprite->addChildAt(mainDrawing_.get(), 0);
        }
        mainDrawing_->graphics.clear();
        mainDrawing_->graphics.fillRect(0, 0, gaCxWin, gaCyWin,
                                        static_cast<uint32_t>(gaBorderColour) & 0xFFFFFF);
        const size_t index = static_cast<size_t>(currentFrame);
        setEffect(frameEffects[index], frameEffectParams[index]);
    }

    // The offsets must be known before the planes are made, as both the layers and the controls'
    // container are placed by them.
    computeOffsets();
    for (const auto& layer : frame->layers)
        layer->createPlanes(xOffset, yOffset);
    planeControls = std::make_unique<host::Container>();
    planeControls->x = xOffset;
    planeControls->y = yOffset;
    if (mainSprite != nullptr) mainSprite->addChild(planeControls.get());

    flushKeyboard();

    run = std::make_unique<CRun>(this, frame.get());
    run->initRunLoop(false);
    frame->rhPtr = run.get();
    // Reached only when all the set-up has succeeded; until then the state does not claim a
    // running frame.
    appRunningState = SL_FRAMELOOP;
}

// True while the frame goes on. An exit code already set is kept and the run is not looped again,
// so endFrame() sees the first reason for leaving.
bool CRunApp::loopFrame() {
    if (frame->levelQuit == 0) frame->levelQuit = run->doRunLoop();
    return frame->levelQuit == 0;
}

// The low word of the run's result says how the frame was left, the high word which frame to go
// to. A high word of 0x8002 has its top bit set and means frame index 2; a high word of 3 is
// handle 3, looked up in frameHandleToIndex.
void CRunApp::endFrame() {
    const int r = run->killRunLoop(frame->levelQuit, false);

    if ((gaNewFlags & GANF_RUNFRAME) != 0) {
        appRunningState = SL_QUIT;
    } else {
        switch (CServices::LOWORD(r)) {
        case CRun::LOOPEXIT_NEXTLEVEL:
            nextFrame = currentFrame + 1;
            appRunningState = SL_STARTFRAME;
            break;
        case CRun::LOOPEXIT_PREVLEVEL:
            // The first frame has none before it and is played again.
            nextFrame = std::max(0, currentFrame - 1);
            appRunningState = SL_STARTFRAME;
            break;
        case CRun::LOOPEXIT_GOTOLEVEL: {
            appRunningState = SL_STARTFRAME;
            const int h = CServices::HIWORD(r);
            if ((h & 0x8000) != 0) {
                // A frame index, clamped to the existing frames.
                nextFrame = h & 0x7FFF;
                if (nextFrame > gaNbFrames - 1) nextFrame = gaNbFrames - 1;
                if (nextFrame < 0) nextFrame = 0;
            } else if (h < frameMaxHandle) {
                nextFrame = frameHandleToIndex[static_cast<size_t>(h)];
                if (nextFrame == -1) nextFrame = currentFrame + 1;
            } else {
                nextFrame = currentFrame + 1;
            }
            break;
        }
        case CRun::LOOPEXIT_NEWGAME:
            appRunningState = SL_RESTART;
            nextFrame = startFrame;
            break;
        default:
            appRunningState = SL_QUIT;
            break;
        }
    }
    // Catches steps past the end: after frame 4 of 5 the next index is 5, which ends the game.
    // Handles are checked here too, since their table comes from the file.
    if (appRunningState == SL_STARTFRAME && (nextFrame < 0 || nextFrame >= gaNbFrames))
        appRunningState = SL_QUIT;

    flushKeyboard();
    planeControls.reset();

    // Frame and run survive only when the same frame is played again. A new game frees them even
    // if it starts on this frame, because its state is SL_RESTART. The index of -1 marks that no
    // frame is playing.
    if (appRunningState != SL_STARTFRAME || nextFrame != currentFrame) {
        for (const auto& layer : frame->layers)
            layer->deletePlanes();
        run.reset();
        frame.reset();
        currentFrame = -1;
    }
}

void CRunApp::endApplication() {
    // Each flag is cleared as its handler is removed, so a second call does not take away a
    // handler set by someone else in between.
    if (isRoot() && host != nullptr && tickSubscribed_) {
        tickSubscribed_ = false;
        host->setTickHandler(nullptr);
    }
    if (inputSubscribed_ && host != nullptr) {
        inputSubscribed_ = false;
        host->setInputListener(nullptr);
    }
    if (soundPlayer) {
        soundPlayer->stopAllSounds();
        soundPlayer->resetPausedSounds();
    }
    if (file) file->close();
}

// Gives -1 for a handle outside the table, and also for one whose entry is itself -1, so callers
// need a single test.
int CRunApp::HCellToNCell(int handle) const {
    if (frameHandleToIndex.empty() || handle < 0 || handle >= frameMaxHandle) return -1;
    return frameHandleToIndex[static_cast<size_t>(handle)];
}
