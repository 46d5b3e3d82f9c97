// Sub-application links (see CRunApp.h): a child application tied to the
// sub-application object of its parent, its place on the host display and
// its window size, and the walks up to the root and to the nearest host.
#include "Application/CRunApp.h"

#include "Application/CRunFrame.h"
#include "Host/Display.h"
#include "Host/Host.h"
#include "RunLoop/CRun.h"

// Must run before load() and initGlobal(): the first tests parentApp to decide whether to build
// sound assets and a container of its own, the second reads the options to decide which values are
// shared. The start frame is taken up by the restart step.
void CRunApp::setParentApp(CRunApp* parent, int start, int options, host::Container* container, int width,
                           int height) {
    parentApp = parent;
    startFrame = start;
    parentOptions = options;
    mainSprite = container;
    parentWidth = width;
    parentHeight = height;
    if (container != nullptr) container->clip = host::ClipRect{0, 0, static_cast<double>(width), static_cast<double>(height)};
}

void CRunApp::setMouseOffsets(int x, int y) {
    xMouseOffset = x;
    yMouseOffset = y;
}

// The window size is kept even when no frame is playing, and the next frame loaded reads it from
// there. With a frame running, a size of zero or less leaves that dimension of the frame as it
// was.
void CRunApp::changeWindowDimensions(int width, int height) {
    if (width >= 0) gaCxWin = width;
    if (height > 0) gaCyWin = height;
    if (!frame || !run) return;
    if (width > 0) {
        frame->leEditWinWidth = frame->leWidth = width;
        frame->leVirtualRect.right = width;
    }
    if (height > 0) {
        frame->leEditWinHeight = frame->leHeight = height;
        frame->leVirtualRect.bottom = height;
    }
    run->updateFrameDimensions(width, height);
}

// The root gives 0, a child of its child 2.
int CRunApp::depth() const {
    int n = 0;
    for (const CRunApp* app = parentApp; app != nullptr; app = app->parentApp)
        ++n;
    return n;
}

bool CRunApp::playsFrameInChain(int index) const {
    for (const CRunApp* app = this; app != nullptr; app = app->parentApp)
        if (app->currentFrame == index) return true;
    return false;
}

// A preloader has no parent yet does not count as root here, whereas root() returns the topmost
// application whatever its kind.
bool CRunApp::isRoot() const {
    return parentApp == nullptr && !bPreloader;
}

CRunApp& CRunApp::root() {
    CRunApp* app = this;
    while (app->parentApp != nullptr)
        app = app->parentApp;
    return *app;
}

host::Host* CRunApp::nearestHost() const {
    for (const CRunApp* app = this; app != nullptr; app = app->parentApp)
        if (app->host != nullptr) return app->host;
    return nullptr;
}

// Without any host up the chain the clock stands at 0, so differences between two readings are 0
// too.
int64_t CRunApp::clockMs() const {
    const host::Host* h = nearestHost();
    return h != nullptr ? h->timeMs() : 0;
}

void CRunApp::debug(std::string_view line) const {
    if (host::Host* h = nearestHost()) h->debug(line);
}
