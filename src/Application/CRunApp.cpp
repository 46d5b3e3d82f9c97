/*
 * Builds, starts and tears down the application object. Construction only stores its arguments;
 * startApplication empties the input buffers, hooks the root to the host's tick and input, and
 * sets the state machine to restart. From then on the host drives the run through stepApplication
 * and the input adapter, until the destructor takes the hooks back.
 */
#include "Application/CRunApp.h"

#include <algorithm>

#include "Application/CEmbeddedFile.h"
#include "Application/CKeyConvert.h"
#include "Application/CRunFrame.h"
#include "Application/CSoundPlayer.h"
#include "Application/CSysEvent.h"
#include "Application/CSysEventKeyDown.h"
#include "Application/CSysEventWheel.h"
#include "Banks/CFontBank.h"
#include "Banks/CImageBank.h"
#include "Banks/CSoundBank.h"
#include "Banks/SoundAssets.h"
#include "Events/CEventProgram.h"
#include "Extensions/CExtLoader.h"
#include "Extensions/CExtStorage.h"
#include "Host/Host.h"
#include "OI/COIList.h"
#include "RunLoop/CRun.h"
#include "RunLoop/CSaveGlobal.h"
#include "Services/ByteArray.h"
#include "Services/CBinaryFile.h"
#include "Services/CChunk.h"
#include "Services/CFile.h"
#include "Services/CServices.h"

class CRunApp::InputAdapter : public host::InputListener {
public:
    // The reference stays valid because the application owns its adapter.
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
    // The tick handler captures this, so it must go before the object does. An application that
    // never subscribed leaves the host's handlers alone.
    if (tickSubscribed_ && host != nullptr) host->setTickHandler(nullptr);
    if (inputSubscribed_ && host != nullptr) host->setInputListener(nullptr);
    // The run links to the frame; both leave before the containers.
    run.reset();
    frame.reset();
    // Declaration order alone would destroy planeControls before run and frame.
    planeControls.reset();
}

// Only the spans are moved in; the bytes stay with their owner, who must keep them while sounds
// refers to them.
void CRunApp::setSounds(std::vector<std::span<const uint8_t>> assets) {
    sounds = std::move(assets);
}

void CRunApp::startApplication() {
    sysEvents.clear();
    keyBuffer.fill(0);
    if (isRoot() && host != nullptr) {
        if ((gaFlags & GA_STRETCH) != 0) host->setStretchToWindow(true);
        host->setTickHandler([this] { stepApplication(); });
        tickSubscribed_ = true;
        // A repeated start keeps the adapter, since replacing it would free an object the host may
        // still point to.
        if (!inputAdapter_) inputAdapter_ = std::make_unique<InputAdapter>(*this);
        host->setInputListener(inputAdapter_.get());
        inputSubscribed_ = true;
        // Focus gained before the listener was set must be asked for here.
        bActivated = host->hasFocus();
    }
    doubleClickTime = 0;
    bClickPending = false;
    xMouseOffset = 0;
    yMouseOffset = 0;
    // No frame starts here; the restart is left to the next step of the state machine.
    appRunningState = SL_RESTART;
    currentFrame = -2;
    // A rate below 1 would stop the clock; the data file always has one.
    if (host != nullptr) host->setTickRate(std::max(1, gaFrameRate));
}
