/*
 * Connects an extension's own code, held in ext, to the run. init passes the object and its data
 * to ext, handle then moves or animates the object, calls ext and draws if needed, and the
 * remaining methods are services that ext can call. Position changes and redraws mostly just set
 * rcChanged, which handle turns into one draw. Events go out through the event program, and
 * expression arguments come in through the shared evaluator.
 */
#include "Extensions/CExtension.h"

#include <utility>

#include "Application/CRunApp.h"
#include "Banks/CImageBank.h"
#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "Expressions/CExpressionEvaluator.h"
#include "OI/CObjectCommon.h"
#include "RunLoop/CRun.h"
#include "Services/CBinaryFile.h"

void CRunExtension::init(CExtension* object) {
    ho = object;
    rh = object->hoAdRunHeader;
}

CExtension::CExtension(std::unique_ptr<CRunExtension> ext) : ext(std::move(ext)) {}

CExtension::~CExtension() = default;

void CExtension::init(CObjectCommon* common, CCreateObjectInfo* cob) {
    // Comes first so that ho and rh are set by the time createRunObject runs.
    ext->init(this);
    std::unique_ptr<CBinaryFile> data;
    // Without extension data the pointer stays null and is passed on so. The file object lives
    // only until init returns, so ext must not keep the pointer.
    if (common->ocExtension)
        data = std::make_unique<CBinaryFile>(*common->ocExtension, hoAdRunHeader->rhApp->bUnicode);
    privateData = common->ocPrivate;
    ext->createRunObject(data.get(), cob, common->ocVersion);
    // Makes the first call of handle draw the object.
    if (roc) roc->rcChanged = true;
}

void CExtension::handle() {
    constexpr int movements = CObjectCommon::OEFLAG_MOVEMENTS;
    constexpr int animations = CObjectCommon::OEFLAG_ANIMATIONS;
    // Sprites take precedence: with that flag only ros is called. Movements with or without
    // animations go to rom, and roa is called only for animations alone.
    const int components = hoOEFlags & (CObjectCommon::OEFLAG_SPRITES | movements | animations);
    if ((hoOEFlags & CObjectCommon::OEFLAG_SPRITES) != 0) {
        if (ros) ros->handle();
    } else if (components == movements || components == (movements | animations)) {
        if (rom) rom->move();
    } else if (components == animations) {
        if (roa) roa->animate();
    }
    int result = 0;
    if (!noHandle) result = ext->handleRunObject();
    // Stops later calls of handleRunObject, while this call's result still counts for the display
    // below.
    if ((result & CRunExtension::REFLAG_ONESHOT) != 0) noHandle = true;
    // The change flag is cleared and merged into the result, so a change and a display request in
    // the same pass cause one draw.
    if (roc && roc->rcChanged) {
        result |= CRunExtension::REFLAG_DISPLAY;
        roc->rcChanged = false;
    }
    if ((result & CRunExtension::REFLAG_DISPLAY) != 0) modif();
}

void CExtension::modif() {
    if (ros)
        ros->modifRoutine();
    else
        ext->displayRunObject();
}

void CExtension::modifSprite(int x, int y, int, double, double, double) {
    modifOwnerDrawSprite(x, y);
}

void CExtension::modifOwnerDrawSprite(int x, int y) {
    // The given position is relative to the window: x = 10 with rhWindowX = 100 sets hoX to 110.
    // It must be set before ext draws.
    hoX = x + hoAdRunHeader->rhWindowX;
    hoY = y + hoAdRunHeader->rhWindowY;
    ext->displayRunObject();
}

void CExtension::kill(bool fast) {
    ext->destroyRunObject(fast);
}

CRunApp* CExtension::getApplication() const {
    return hoAdRunHeader->rhApp;
}

int CExtension::getEventParam() const {
    return hoAdRunHeader->rhEvtProg->rhCurParam0;
}

int CExtension::getEventCount() const {
    return hoAdRunHeader->rh4EventCount;
}

void CExtension::setPosition(int x, int y) {
    setX(x);
    setY(y);
}

void CExtension::setX(int x) {
    // With a movement, the position goes to it alone; hoX and the change flags are not touched
    // here.
    if (rom && rom->rmMovement) {
        rom->rmMovement->setXPosition(x);
        return;
    }
    hoX = x;
    if (roc) roc->rcChanged = roc->rcCheckCollides = true;
}

void CExtension::setY(int y) {
    if (rom && rom->rmMovement) {
        rom->rmMovement->setYPosition(y);
        return;
    }
    hoY = y;
    if (roc) roc->rcChanged = roc->rcCheckCollides = true;
}

CImage* CExtension::getImage(int handle) const {
    const CRunApp* app = getApplication();
    return app->imageBank ? app->imageBank->getImageFromHandle(handle) : nullptr;
}

void CExtension::addBackdrop(CImage* image, int x, int y, int type, int layer) {
    // The last two arguments change places: layer goes before type in this call.
    hoAdRunHeader->addBackdrop(image, x, y, layer, type);
}

CBinaryFile* CExtension::openHFile(std::u16string_view name) const {
    return getApplication()->openHFile(name);
}

void CExtension::closeHFile(std::u16string_view name) const {
    getApplication()->closeHFile(name);
}

void CExtension::pause() {
    hoAdRunHeader->pause();
}

void CExtension::resume() {
    hoAdRunHeader->resume();
}

void CExtension::redraw() {
    constexpr int drawn =
        CObjectCommon::OEFLAG_ANIMATIONS | CObjectCommon::OEFLAG_MOVEMENTS | CObjectCommon::OEFLAG_SPRITES;
    // Objects with one of these components wait for handle to see rcChanged; the others are drawn
    // at once.
    if ((hoOEFlags & drawn) != 0) {
        if (roc) roc->rcChanged = true;
    } else {
        modif();
    }
}

void CExtension::destroy() {
    hoAdRunHeader->destroy_Add(hoNumber);
}

void CExtension::pushEvent(int n, int param) {
    CRun& rh = *hoAdRunHeader;
    // While the pause counter is not 0, the event is dropped and not kept for later.
    if (rh.rh2PauseCompteur != 0 || rh.rhEvtProg == nullptr) return;
    rh.rhEvtProg->push_Event(1, codes::extensionCondition(n, hoType), param, this, hoOi);
}

void CExtension::generateEvent(int n, int param) {
    CRun& rh = *hoAdRunHeader;
    if (rh.rh2PauseCompteur != 0 || rh.rhEvtProg == nullptr) return;
    CEventProgram& prog = *rh.rhEvtProg;
    // The parameter is swapped in for the duration of handle_Event, then put back. If an event
    // with parameter 5 leads to generateEvent with 9, the outer event reads 5 again afterwards.
    const int saved = prog.rhCurParam0;
    prog.rhCurParam0 = param;
    prog.handle_Event(this, codes::extensionCondition(n, hoType));
    prog.rhCurParam0 = saved;
}

// The position of the walk is kept in this object, so starting a second walk on it restarts the
// first.
CObject* CExtension::getFirstObject() {
    objectCount = 0;
    objectNumber = 0;
    return getNextObject();
}

CObject* CExtension::getNextObject() {
    const CRun& rh = *hoAdRunHeader;
    // objectNumber counts objects found and objectCount counts slots passed, which differ when the
    // list has null slots. The walk ends once rhNObjects objects were found, without scanning the
    // rest.
    if (objectNumber >= rh.rhNObjects) return nullptr;
    while (objectCount < rh.rhMaxObjects && static_cast<size_t>(objectCount) < rh.rhObjectList.size()) {
        CObject* object = rh.rhObjectList[static_cast<size_t>(objectCount)];
        ++objectCount;
        if (object != nullptr) {
            ++objectNumber;
            return object;
        }
    }
    return nullptr;
}

CObject* CExtension::getObjectFromFixed(int fixed) const {
    const CRun& rh = *hoAdRunHeader;
    int seen = 0;
    for (CObject* object : rh.rhObjectList) {
        // Only non-null slots count toward rhNObjects, so gaps in the list do not end the search
        // early.
        if (seen >= rh.rhNObjects) break;
        if (object == nullptr) continue;
        ++seen;
        if (object->fixedValue() == fixed) return object;
    }
    return nullptr;
}

std::unique_ptr<CValue> CExtension::callExpression(CExtension* obj, int n, int param) {
    // The parameter travels in privateData, which keeps this value after the call.
    obj->privateData = param;
    return obj->expression(n);
}

CValue CExtension::getExpParam() {
    CRun& rh = *hoAdRunHeader;
    // Each call consumes one argument, so an extension must call this once per argument and in
    // their order.
    ++rh.evaluator->rh4CurToken;
    CValue value(0);
    // Copied out because getExpression returns a reference into the evaluator, whose slots later
    // evaluations reuse.
    value.forceValue(rh.evaluator->getExpression());
    return value;
}
