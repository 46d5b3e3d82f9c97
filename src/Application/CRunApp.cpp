#include "Application/CRunApp.h"

#include <algorithm>

#include "Application/CKeyConvert.h"
#include "Application/CSysEventKeyDown.h"
#include "Application/CSysEventWheel.h"
#include "Events/CEventProgram.h"
#include "Host/Host.h"
#include "Services/CChunk.h"
#include "Services/CServices.h"
#include "Sprites/InkEffect.h"

class CRunApp::InputAdapter : public host::InputListener {
public:
    explicit InputAdapter(CRunApp& app) : app_(app) {}
    void onKeyDown(int keyCode) override { app_.onKeyDown(keyCode); }
    void onKeyUp(int keyCode) override { app_.onKeyUp(keyCode); }
    void onMouseMove(int x, int y) override { app_.onMouseMove(x, y); }
    void onMouseDown() override { app_.onMouseDown(); }
    void onMouseUp() override { app_.onMouseUp(); }
    void onMouseWheel(int delta) override { app_.onMouseWheel(delta); }
    void onPointerLeave() override { app_.onMouseLeave(); }
    void onFocusIn() override { app_.onActivate(); }
    void onFocusOut() override { app_.onDeactivate(); }

private:
    CRunApp& app_;
};

CRunApp::CRunApp(ByteArray* qdm, host::Host* host,
                 std::vector<std::pair<std::u16string, std::u16string>> hostVars, std::u16string loaderUrl)
    : qdm(qdm), host(host), hostVars(std::move(hostVars)), loaderUrl(std::move(loaderUrl)) {}

CRunApp::~CRunApp() {
    if (tickSubscribed_ && host != nullptr) host->setTickHandler(nullptr);
    if (inputSubscribed_ && host != nullptr) host->setInputListener(nullptr);
    // The run links to the frame; both leave before the containers.
    run.reset();
    frame.reset();
    planeControls.reset();
}

void CRunApp::setSounds(std::vector<std::span<const uint8_t>> assets) {
    sounds = std::move(assets);
}

void CRunApp::load() {
    file = std::make_unique<CFile>(qdm);
    CFile& f = *file;
    f.setDebugSink([this](std::string_view line) { debug(line); });

    const auto tag = f.readSpan(4);
    bUnicode = tag[0] == 'H' && tag[1] == 'O' && tag[2] == 'L' && tag[3] == 'U';
    f.setUnicode(bUnicode);
    f.skipBytes(12);

    OIList = std::make_unique<COIList>();
    imageBank = std::make_unique<CImageBank>(this);
    fontBank = std::make_unique<CFontBank>(this);
    soundBank = std::make_unique<CSoundBank>(this);
    soundPlayer = std::make_unique<CSoundPlayer>(this);

    readChunks(f);

    soundPlayer->setMultipleSounds((gaFlags & GA_MIX) != 0);

    if (parentApp == nullptr && !bPreloader && host != nullptr) {
        ownMainSprite_ = std::make_unique<host::Container>();
        mainSprite = ownMainSprite_.get();
        host->stage().addChild(mainSprite);
    }
}

void CRunApp::readChunks(CFile& f) {
    CChunk::walk(f, "chunk", [&](const CChunk& chunk, size_t, size_t) {
        switch (chunk.chID) {
        case CHUNK_APPHEADER:
            loadAppHeader(f);
            break;
        case CHUNK_APPOPTIONS:
            dwOptions = f.readAInt();
            dwBuildType = f.readAInt();
            dwBuildFlags = f.readAInt();
            wScreenRatioTolerance = f.readAShort();
            wScreenAngle = f.readAShort();
            break;
        case CHUNK_APPNAME:
            appName = f.readAString();
            break;
        case CHUNK_COPYRIGHT:
            appCopyright = f.readAString();
            break;
        case CHUNK_ABOUTTEXT:
            appAboutText = f.readAString();
            break;
        case CHUNK_DOCNAME:
            appDoc = f.readAString();
            break;
        case CHUNK_GLOBALVALUES:
            loadGlobalValues(f);
            break;
        case CHUNK_GLOBALSTRINGS:
            loadGlobalStrings(f);
            break;
        case CHUNK_OBJINFOLIST:
        case CHUNK_OBJINFOLIST2:
            OIList->preLoad(f);
            break;
        case CHUNK_FRAMEHANDLES:
            loadFrameHandles(f, chunk.chSize);
            break;
        case CHUNK_FRAME:
            loadFrame(f);
            break;
        case CHUNK_EXTENSIONS:
            extLoader = std::make_unique<CExtLoader>(this);
            extLoader->loadList(f);
            break;
        case CHUNK_BINARYFILES: {
            const int32_t count = f.readAInt();
            // name length and data length
            f.checkCount(count, 6, "embedded file");
            for (int32_t i = 0; i < count; ++i) {
                auto embedded = std::make_unique<CEmbeddedFile>(this);
                embedded->preLoad(f);
                embeddedFiles.push_back(std::move(embedded));
            }
            break;
        }
        case CHUNK_IMAGES:
            imageBank->preLoad(f);
            break;
        case CHUNK_FONTS:
            fontBank->preLoad(f);
            break;
        case CHUNK_SOUNDS:
            soundBank->preLoad(f);
            break;
        default:
            break;
        }
    });
}

void CRunApp::loadAppHeader(CFile& f) {
    f.skipBytes(4);
    gaFlags = f.readAShort();
    gaNewFlags = f.readAShort();
    gaMode = f.readAShort();
    gaOtherFlags = f.readAShort();
    gaCxWin = f.readAShort();
    gaCyWin = f.readAShort();
    gaScoreInit = f.readAInt();
    gaLivesInit = f.readAInt();
    for (int& type : pcCtrlType)
        type = f.readAShort();
    for (int& key : pcCtrlKeys)
        key = CKeyConvert::getHostKey(f.readAShort());
    gaBorderColour = f.readAColor();
    const size_t at = f.getFilePointer();
    gaNbFrames = f.readAInt();
    gaFrameRate = f.readAInt();
    f.skipBytes(4);

    // Every frame needs a chunk of its own in what follows.
    if (gaNbFrames < 0 || static_cast<uint64_t>(gaNbFrames) > f.remaining() / MIN_FRAME_CHUNK)
        throw DataError("bad frame count " + std::to_string(gaNbFrames), at);
    const size_t n = static_cast<size_t>(gaNbFrames);
    frameOffsets.assign(n, 0);
    frameEffects.assign(n, 0);
    frameEffectParams.assign(n, 0);
    framePasswords.assign(n, std::nullopt);
    frameMaxIndex = 0;
}

void CRunApp::loadGlobalValues(CFile& f) {
    const int count = f.readAShort();
    // a 32-bit value and a type byte each
    f.checkCount(count, 5, "global value");
    nGlobalValuesInit = count;
    globalValuesInit.resize(static_cast<size_t>(count));
    for (int32_t& value : globalValuesInit)
        value = f.readAInt();
    globalValuesInitTypes.resize(static_cast<size_t>(count));
    for (uint8_t& type : globalValuesInitTypes)
        type = static_cast<uint8_t>(f.readAByte());
}

void CRunApp::loadGlobalStrings(CFile& f) {
    const int32_t count = f.readAInt();
    f.checkCount(count, bUnicode ? 2 : 1, "global string");
    nGlobalStringsInit = count;
    globalStringsInit.clear();
    globalStringsInit.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        globalStringsInit.push_back(f.readAString());
}

void CRunApp::loadFrameHandles(CFile& f, size_t size) {
    const size_t count = size / 2;
    f.checkCount(static_cast<int64_t>(count), 2, "frame handle");
    frameMaxHandle = static_cast<int>(count);
    frameHandleToIndex.resize(count);
    for (int& index : frameHandleToIndex)
        index = f.readShort();
}

// Notes where the frame's sub-chunks start and reads the two sub-chunks
// needed before the frame is played; the rest is read when it starts.
void CRunApp::loadFrame(CFile& f) {
    // Only frames that a frame index can reach are recorded.
    if (frameMaxIndex >= static_cast<int>(frameOffsets.size())) return;
    const size_t index = static_cast<size_t>(frameMaxIndex);
    frameOffsets[index] = f.getFilePointer();

    CChunk::walk(f, "frame sub-chunk", [&](const CChunk& chunk, size_t, size_t) {
        if (chunk.chID == CHUNK_FRAMEPASSWORD) {
            framePasswords[index] = f.readAString();
        } else if (chunk.chID == CHUNK_FRAMEEFFECT) {
            frameEffects[index] = f.readAInt();
            frameEffectParams[index] = f.readAInt();
        }
    });
    ++frameMaxIndex;
}

// ---------------------------------------------------------------------------
// Frame state machine

void CRunApp::startApplication() {
    sysEvents.clear();
    keyBuffer.fill(0);
    if (isRoot() && host != nullptr) {
        if ((gaFlags & GA_STRETCH) != 0) host->setStretchToWindow(true);
        host->setTickHandler([this] { stepApplication(); });
        tickSubscribed_ = true;
        if (!inputAdapter_) inputAdapter_ = std::make_unique<InputAdapter>(*this);
        host->setInputListener(inputAdapter_.get());
        inputSubscribed_ = true;
        bActivated = host->hasFocus();
    }
    doubleClickTime = 0;
    bClickPending = false;
    xMouseOffset = 0;
    yMouseOffset = 0;
    appRunningState = SL_RESTART;
    currentFrame = -2;
    // A rate below 1 would stop the clock; the data file always has one.
    if (host != nullptr) host->setTickRate(std::max(1, gaFrameRate));
}

void CRunApp::stepApplication() {
    if (!playApplication(false)) endApplication();
}

bool CRunApp::playApplication(bool bOnlyRestartApp) {
    int starts = 0;
    bool go = true;
    while (go && !quit) {
        switch (appRunningState) {
        case SL_RESTART:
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
    appRunningState = SL_FRAMELOOP;
    if (onFrameStarted) onFrameStarted(*run);
}

// The root centres the frame's visible area in its window.
void CRunApp::computeOffsets() {
    if (!isRoot() || !frame) {
        xOffset = yOffset = 0;
        return;
    }
    xOffset = static_cast<int>(gaCxWin / 2.0 - frame->leEditWinWidth / 2.0);
    yOffset = static_cast<int>(gaCyWin / 2.0 - frame->leEditWinHeight / 2.0);
}

bool CRunApp::loopFrame() {
    if (frame->levelQuit == 0) frame->levelQuit = run->doRunLoop();
    return frame->levelQuit == 0;
}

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
    if (appRunningState == SL_STARTFRAME && (nextFrame < 0 || nextFrame >= gaNbFrames))
        appRunningState = SL_QUIT;

    flushKeyboard();
    planeControls.reset();

    if (appRunningState != SL_STARTFRAME || nextFrame != currentFrame) {
        for (const auto& layer : frame->layers)
            layer->deletePlanes();
        run.reset();
        frame.reset();
        currentFrame = -1;
    }
}

void CRunApp::endApplication() {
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

int CRunApp::HCellToNCell(int handle) const {
    if (frameHandleToIndex.empty() || handle < 0 || handle >= frameMaxHandle) return -1;
    return frameHandleToIndex[static_cast<size_t>(handle)];
}

// ---------------------------------------------------------------------------
// Display

void CRunApp::resetLayers() {
    computeOffsets();
    if (frame)
        for (const auto& layer : frame->layers)
            layer->resetPlanes(xOffset, yOffset);
    if (planeControls) {
        planeControls->x = xOffset;
        planeControls->y = yOffset;
    }
}

void CRunApp::setEffect(int32_t newEffect, int32_t newEffectParam) {
    effect = newEffect;
    effectParam = newEffectParam;
    if (mainSprite != nullptr) InkEffect::from(effect, effectParam).applyTo(*mainSprite);
}

void CRunApp::setTransparency(double factor) {
    if (mainSprite != nullptr) mainSprite->alpha = factor * alpha;
}

void CRunApp::initScreenZoom() {
    bZoom = false;
    scAngle = 0;
    scScale = scScaleX = scScaleY = 1;
    scXSpot = scXDest = gaCxWin / 2;
    scYSpot = scYDest = gaCyWin / 2;
}

void CRunApp::showCursor(int count) {
    cursorCount = count;
    if (host != nullptr) host->showPointer(count >= 0);
}

// ---------------------------------------------------------------------------
// Game-wide values

void CRunApp::initGlobal() {
    const bool child = parentApp != nullptr;
    auto initial = [](int32_t complement) {
        auto table = std::make_unique<std::array<int32_t, MAX_PLAYER>>();
        table->fill(static_cast<int32_t>(~static_cast<uint32_t>(complement)));
        return table;
    };
    lives = child && (parentOptions & ZUBF_SHARE_LIVES) != 0 ? nullptr : initial(gaLivesInit);
    scores = child && (parentOptions & ZUBF_SHARE_SCORES) != 0 ? nullptr : initial(gaScoreInit);
    playerNames.fill(u"");

    const bool shareValues = child && (parentOptions & ZUBF_SHARE_GLOBALVALUES) != 0;
    gValues.reset();
    gStrings.reset();
    if (!shareValues) {
        // Every initial value is an integer, whatever its stored type.
        gValues = std::make_unique<std::deque<CValue>>();
        for (int32_t v : globalValuesInit)
            gValues->emplace_back(v);
    }
    tempGValue = CValue(0);
    if (!shareValues) gStrings = std::make_unique<std::vector<std::u16string>>(globalStringsInit);
}

void CRunApp::killGlobalData() {
    // The saved data of global objects is dropped here once objects carry
    // data between frames.
}

std::deque<CValue>* CRunApp::getGlobalValues() {
    for (CRunApp* app = this; app != nullptr; app = app->parentApp)
        if (app->gValues) return app->gValues.get();
    return nullptr;
}

std::vector<std::u16string>* CRunApp::getGlobalStrings() {
    for (CRunApp* app = this; app != nullptr; app = app->parentApp)
        if (app->gStrings) return app->gStrings.get();
    return nullptr;
}

std::array<int32_t, CRunApp::MAX_PLAYER>* CRunApp::getLives() {
    for (CRunApp* app = this; app != nullptr; app = app->parentApp)
        if (app->lives) return app->lives.get();
    return nullptr;
}

std::array<int32_t, CRunApp::MAX_PLAYER>* CRunApp::getScores() {
    for (CRunApp* app = this; app != nullptr; app = app->parentApp)
        if (app->scores) return app->scores.get();
    return nullptr;
}

std::deque<CValue>* CRunApp::checkGlobalValue(int i) {
    std::deque<CValue>* values = getGlobalValues();
    if (values == nullptr || i < 0 || i > MAX_GLOBAL_INDEX) return nullptr;
    while (static_cast<int>(values->size()) <= i)
        values->emplace_back(0);
    return values;
}

std::vector<std::u16string>* CRunApp::checkGlobalString(int i) {
    std::vector<std::u16string>* strings = getGlobalStrings();
    if (strings == nullptr || i < 0 || i > MAX_GLOBAL_INDEX) return nullptr;
    if (static_cast<int>(strings->size()) <= i) strings->resize(static_cast<size_t>(i) + 1);
    return strings;
}

CValue& CRunApp::getGlobalValueAt(int i) {
    std::deque<CValue>* values = checkGlobalValue(i);
    return values ? (*values)[static_cast<size_t>(i)] : tempGValue;
}

void CRunApp::setGlobalValueAt(int i, const CValue& value) {
    if (std::deque<CValue>* values = checkGlobalValue(i)) (*values)[static_cast<size_t>(i)].forceValue(value);
}

void CRunApp::setGlobalValueIntAt(int i, int32_t value) {
    if (std::deque<CValue>* values = checkGlobalValue(i)) (*values)[static_cast<size_t>(i)].forceInt(value);
}

void CRunApp::setGlobalValueDoubleAt(int i, double value) {
    if (std::deque<CValue>* values = checkGlobalValue(i))
        (*values)[static_cast<size_t>(i)].forceDouble(value);
}

std::u16string CRunApp::getGlobalStringAt(int i) {
    std::vector<std::u16string>* strings = checkGlobalString(i);
    return strings ? (*strings)[static_cast<size_t>(i)] : std::u16string();
}

void CRunApp::setGlobalStringAt(int i, std::u16string_view s) {
    if (std::vector<std::u16string>* strings = checkGlobalString(i))
        (*strings)[static_cast<size_t>(i)] = std::u16string(s);
}

int CRunApp::getNGlobalValues() const {
    return gValues ? static_cast<int>(gValues->size()) : 0;
}

int CRunApp::getNGlobalStrings() const {
    return gStrings ? static_cast<int>(gStrings->size()) : 0;
}

// ---------------------------------------------------------------------------
// Key buffer

bool CRunApp::getKeyState(int code) const {
    return code >= 0 && code < MAX_VK && keyBuffer[static_cast<size_t>(code)] != 0;
}

void CRunApp::flushKeyboard() {
    keyBuffer.fill(0);
    keyNew = false;
}

// ---------------------------------------------------------------------------
// Input

void CRunApp::onKeyDown(int code) {
    if (code < 0 || code >= MAX_VK) return;
    uint8_t& state = keyBuffer[static_cast<size_t>(code)];
    // A held key's byte is already set: the host's repeat queues nothing.
    if (state == 0 && run && run->rhEvtProg != nullptr) {
        sysEvents.push_back(std::make_unique<CSysEventKeyDown>(code));
        run->sendKey(code, true);
        keyNew = true;
    }
    state = 1;
}

void CRunApp::onKeyUp(int code) {
    if (code < 0 || code >= MAX_VK) return;
    keyBuffer[static_cast<size_t>(code)] = 0;
    if (run && run->rhEvtProg != nullptr) run->sendKey(code, false);
}

void CRunApp::receiveKey(int code, bool down) {
    if (code < 0 || code >= MAX_VK) return;
    if (!down) {
        keyBuffer[static_cast<size_t>(code)] = 0;
        return;
    }
    keyBuffer[static_cast<size_t>(code)] = 1;
    if (run && run->rhEvtProg != nullptr) sysEvents.push_back(std::make_unique<CSysEventKeyDown>(code));
    keyNew = true;
}

void CRunApp::onMouseDown() {
    bMouseIn = true;
    keyBuffer[KEY_LBUTTON] = 1;
    const int64_t t = clockMs();
    const int64_t since = t - doubleClickTime;
    if (bClickPending && since >= 0 && since <= DOUBLECLICK_MS) {
        click(2);
        bClickPending = false;
        doubleClickTime = 0;
    } else {
        click(1);
        // Read again: the click's own handling may have taken time.
        doubleClickTime = clockMs();
        bClickPending = true;
    }
}

void CRunApp::click(int n) {
    if (!run) return;
    if (run->rhEvtProg != nullptr) run->rhEvtProg->onMouseButton(0, n);
    run->setFocus();
    if (n == 1)
        run->click();
    else if (n == 2)
        run->doubleClick();
}

void CRunApp::onMouseUp() {
    keyBuffer[KEY_LBUTTON] = 0;
}

void CRunApp::onMouseMove(int x, int y) {
    bMouseIn = true;
    // Positions far outside the display wrap rather than overflow.
    mouseX = static_cast<int32_t>(static_cast<uint32_t>(int64_t{x} - xMouseOffset - xOffset));
    mouseY = static_cast<int32_t>(static_cast<uint32_t>(int64_t{y} - yMouseOffset - yOffset));
}

void CRunApp::onMouseWheel(int delta) {
    bMouseIn = true;
    deltaWheel = delta;
    sysEvents.push_back(std::make_unique<CSysEventWheel>(delta));
}

void CRunApp::onMouseLeave() {
    bMouseIn = false;
    // No button-up arrives once the pointer is gone.
    keyBuffer[KEY_LBUTTON] = 0;
}

void CRunApp::onActivate() {
    bActivated = true;
}

void CRunApp::onDeactivate() {
    bActivated = false;
}

std::array<int, CRunApp::MAX_PLAYER>* CRunApp::getCtrlType() {
    CRunApp* app = this;
    while (app->parentApp != nullptr && (app->parentOptions & ZUBF_SHARE_PLAYERCTRLS) != 0)
        app = app->parentApp;
    return &app->pcCtrlType;
}

std::array<int, CRunApp::MAX_PLAYER * CRunApp::MAX_KEY>* CRunApp::getCtrlKeys() {
    CRunApp* app = this;
    while (app->parentApp != nullptr && (app->parentOptions & ZUBF_SHARE_PLAYERCTRLS) != 0)
        app = app->parentApp;
    return &app->pcCtrlKeys;
}

host::Host* CRunApp::nearestHost() const {
    for (const CRunApp* app = this; app != nullptr; app = app->parentApp)
        if (app->host != nullptr) return app->host;
    return nullptr;
}

int64_t CRunApp::clockMs() const {
    const host::Host* h = nearestHost();
    return h != nullptr ? h->timeMs() : 0;
}

void CRunApp::debug(std::string_view line) const {
    if (host::Host* h = nearestHost()) h->debug(line);
}
