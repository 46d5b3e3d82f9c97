/*
 * Answers the numbered conditions, actions and expressions of one extension object by consulting
 * the hosting page, the application and two local channels. Script actions gather arguments in
 * parameters; a page call then sends them and leaves its answer in retNumber or retString for
 * later expressions to read. Failed calls and incoming strings take the way back: the code stores
 * the current event count and pushes a condition through ho, and condition() compares that count
 * with the present one. ho must be set before the application or page is consulted, and rh before
 * an action reads its arguments.
 */
#include "Extensions/CRunHostBridge.h"

#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "Extensions/CExtension.h"
#include "Extensions/IActParams.h"
#include "Frame/CLayer.h"
#include "Host/Host.h"
#include "Host/Page.h"
#include "RunLoop/CRun.h"
#include "Services/CBinaryFile.h"
#include "Services/Utf.h"

namespace {

std::u16string upperFirst7(std::u16string_view s) {
    std::u16string out(s.substr(0, 7));
    for (char16_t& c : out)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return out;
}

std::unique_ptr<CValue> intValue(int32_t v) {
    return std::make_unique<CValue>(v);
}

std::unique_ptr<CValue> stringValue(std::u16string_view s) {
    auto value = std::make_unique<CValue>(0);
    value->forceString(s);
    return value;
}

}  // namespace

// The header only forward-declares host::LocalChannel, and destroying the unique_ptr members needs
// the complete type, so constructor and destructor are defined here.
CRunHostBridge::CRunHostBridge() = default;
CRunHostBridge::~CRunHostBridge() = default;

bool CRunHostBridge::createRunObject(CBinaryFile*, CCreateObjectInfo*, int) {
    parameters.clear();
    retNumber = 0;
    retString.reset();
    // -1 marks that neither event has happened yet; the event count of the moment replaces it
    // later.
    onErrorCount = -1;
    stringReceivedCount = -1;
    receivedString.clear();
    sendConnection.reset();
    sendConnectionName.clear();
    receiveConnection.reset();
    receiveConnectionName.clear();
    return true;
}

// The receiving channel's callback holds a raw pointer to this object, so the channel is closed
// and dropped here. The sending channel has no callback and goes with its member.
void CRunHostBridge::destroyRunObject(bool) {
    if (receiveConnection) receiveConnection->close();
    receiveConnection.reset();
}

CRunApp* CRunHostBridge::app() const {
    return ho->getApplication();
}

host::Page* CRunHostBridge::page() const {
    return app()->page();
}

bool CRunHostBridge::pageAvailable() const {
    const host::Page* p = page();
    return p != nullptr && p->available();
}

// The two event conditions hold while HOF_TRUEEVENT is set, or when tested within the event count
// that was stored. A failure stored at count 40 still tests true at 40, but at 41 needs the flag.
// The other conditions read the application's state at the moment of the test.
bool CRunHostBridge::condition(int n, CCndExtension*) {
    const bool trueEvent = (ho->hoFlags & CObject::HOF_TRUEEVENT) != 0;
    switch (n) {
    case CND_SCRIPT_ONERROR:
        return trueEvent || onErrorCount == ho->getEventCount();
    case CND_ISPRELOADER:
        return app()->bPreloader;
    case CND_STRINGRECEIVED:
        return trueEvent || stringReceivedCount == ho->getEventCount();
    case CND_ISACTIVATED:
        return app()->bActivated;
    case CND_MOUSEIN:
        return app()->bMouseIn;
    default:
        return false;
    }
}

void CRunHostBridge::action(int n, CActExtension* extAction) {
    IActParams& act = actParams(extAction);
    switch (n) {
    case ACT_OPENURL_SELF:
        openURL(act.getParamExpString(rh, 0), u"_self");
        return;
    case ACT_OPENURL_PARENT:
        openURL(act.getParamExpString(rh, 0), u"_parent");
        return;
    case ACT_OPENURL_TOP:
        openURL(act.getParamExpString(rh, 0), u"_top");
        return;
    case ACT_OPENURL_NEW:
        openURL(act.getParamExpString(rh, 0), u"_blank");
        return;
    case ACT_OPENURL_TARGET: {
        // Address and target are read in separate statements because C++ leaves the evaluation
        // order of call arguments open; this way parameter 0 is evaluated before parameter 1.
        std::u16string address = act.getParamExpString(rh, 0);
        const std::u16string target = act.getParamExpString(rh, 1);
        openURL(std::move(address), target);
        return;
    }
    case ACT_SCRIPT_RESETPARAMS:
        // callFunction leaves the list in place, so without this action a second call sends the
        // earlier arguments again, followed by the newly added ones.
        parameters.clear();
        return;
    case ACT_SCRIPT_ADDINTPARAM:
        // The argument's type picks the variant alternative, here int32_t, and callFunction later
        // converts by that alternative.
        parameters.emplace_back(act.getParamExpression(rh, 0));
        return;
    case ACT_SCRIPT_ADDFLOATPARAM:
        parameters.emplace_back(act.getParamExpDouble(rh, 0));
        return;
    case ACT_SCRIPT_ADDSTRPARAM:
        parameters.emplace_back(act.getParamExpString(rh, 0));
        return;
    case ACT_SCRIPT_CALLFUNCTION:
        callFunction(act.getParamExpString(rh, 0));
        return;
    case ACT_SETHANDCURSOR:
        // With no object for this pass, parameter 1 is not evaluated at all.
        if (CObject* object = act.getParamObject(rh, 0)) object->setHandCursor(act.getParamExpression(rh, 1) != 0);
        return;
    case ACT_SETHANDCURSORON:
        if (CObject* object = act.getParamObject(rh, 0)) object->setHandCursor(true);
        return;
    case ACT_SETHANDCURSOROFF:
        if (CObject* object = act.getParamObject(rh, 0)) object->setHandCursor(false);
        return;
    case ACT_SETGLOBALHANDCURSOR:
        setGlobalHandCursor(act.getParamExpression(rh, 0) != 0);
        return;
    case ACT_SETGLOBALHANDCURSORON:
        setGlobalHandCursor(true);
        return;
    case ACT_SETGLOBALHANDCURSOROFF:
        setGlobalHandCursor(false);
        return;
    case ACT_OPENSENDCONNECTION:
        openSendConnection(act.getParamExpString(rh, 0));
        return;
    case ACT_OPENRECEIVECONNECTION:
        openReceiveConnection(act.getParamExpString(rh, 0));
        return;
    case ACT_SENDSTRING:
        sendString(act);
        return;
    default:
        return;
    }
}

std::unique_ptr<CValue> CRunHostBridge::expression(int n) {
    switch (n) {
    case EXP_SCRIPT_GETINTRESULT:
        return intValue(CValue::realToInt(retNumber));
    case EXP_SCRIPT_GETFLOATRESULT: {
        auto value = std::make_unique<CValue>(0);
        value->forceDouble(retNumber);
        return value;
    }
    case EXP_SCRIPT_GETSTRRESULT:
        return stringValue(retString.value_or(u""));
    case EXP_TOTAL:
        return intValue(app()->preloaderTotal);
    case EXP_LOADED:
        return intValue(app()->preloaderLoaded);
    case EXP_PERCENT: {
        const CRunApp& a = *app();
        // A total of 0 would divide by zero, so it reads as 0 percent. Otherwise the product is
        // formed in double, which keeps a large count times 100 from overflowing: 512 of 2048
        // gives 25.
        if (a.preloaderTotal == 0) return intValue(0);
        return intValue(CValue::realToInt(static_cast<double>(a.preloaderLoaded) * 100.0 / a.preloaderTotal));
    }
    case EXP_GETSTRING:
        return stringValue(receivedString);
    case EXP_GETDOMAIN: {
        // An open channel answers first, the sending one before the receiving one. With neither, a
        // temporary channel is opened just to ask; it lives until the end of the return
        // expression, so its domain is converted before it goes.
        if (sendConnection) return stringValue(utf::fromUtf8(sendConnection->domain()));
        if (receiveConnection) return stringValue(utf::fromUtf8(receiveConnection->domain()));
        host::Page* p = page();
        if (p == nullptr) return stringValue(u"");
        return stringValue(utf::fromUtf8(p->openChannel(allowedDomains())->domain()));
    }
    case EXP_GETWINDOWDOMAIN:
        return stringValue(windowDomain());
    case EXP_GETLANGAGE: {
        host::Page* p = page();
        return stringValue(p != nullptr ? utf::fromUtf8(p->language()) : u"");
    }
    default:
        return intValue(0);
    }
}

void CRunHostBridge::callFunction(std::u16string_view name) {
    // An overlong list drops the call silently: no error event is pushed and the earlier results
    // stay.
    if (parameters.size() > MAX_PARAMETERS) return;
    std::vector<host::PageValue> arguments;
    arguments.reserve(parameters.size());
    for (const Parameter& p : parameters) {
        if (const auto* i = std::get_if<int32_t>(&p))
            arguments.emplace_back(static_cast<double>(*i));
        else if (const auto* d = std::get_if<double>(&p))
            arguments.emplace_back(*d);
        else
            arguments.emplace_back(utf::toUtf8(std::get<std::u16string>(p)));
    }
    // A name that is not a plain property path could be script: such a call
    // fails like a refused one.
    const std::string function = utf::toUtf8(name);
    host::PageAnswer answer;
    if (host::Page* p = page(); p != nullptr && host::isPageFunctionName(function))
        answer = p->call(function, arguments);
    if (!answer.ok) {
        // The count is stored so that the condition already holds for the rest of this event
        // count, before the queued event runs. retNumber and retString keep what an earlier call
        // left.
        onErrorCount = ho->getEventCount();
        ho->pushEvent(CND_SCRIPT_ONERROR, 0);
        return;
    }
    // Just the result matching the answer's type is replaced. After a call answering 3.5 and then
    // one answering text, the float result is still 3.5.
    if (const auto* number = std::get_if<double>(&answer.value))
        retNumber = *number;
    else if (const auto* text = std::get_if<std::string>(&answer.value))
        retString = utf::fromUtf8(*text);
}

void CRunHostBridge::openURL(std::u16string address, std::u16string_view target) {
    host::Page* p = page();
    if (p == nullptr) return;
    // True when the action runs in the same event count as the last button click.
    const bool inClick = rh->buttonClickCount == ho->getEventCount();
    if (inClick) {
        const std::u16string head = upperFirst7(address);
        if (head != u"HTTP://" && head != u"HTTPS:/") address = u"http://" + address;
    }
    // Whatever the game built the address from, only http, https and
    // relative addresses open, by navigation or by the window-opening call.
    if (!host::isOpenableAddress(utf::toUtf8(address))) {
        app()->debug("host bridge: address refused: " + utf::toUtf8(address));
        return;
    }
    if (inClick || utf::toUtf8(app()->rootLoaderUrl()).find("file://") != std::string::npos ||
        upperFirst7(address) != u"HTTP://" || !p->available()) {
        p->navigate(utf::toUtf8(address), utf::toUtf8(target));
        return;
    }
    openWindow(address, target);
}

void CRunHostBridge::openWindow(std::u16string_view address, std::u16string_view target) {
    // Dereferenced without a test: openURL, the caller, has already returned if there is no page.
    // getBrowserName relies on the same.
    host::Page& p = *page();
    const std::u16string browser = getBrowserName();
    if (browser == u"Firefox") {
        const host::PageValue arguments[] = {utf::toUtf8(address), utf::toUtf8(target), std::string()};
        p.call(WINDOW_OPEN_FUNCTION, arguments);
    } else if (browser == u"IE") {
        // The target is not passed on in this branch, unlike in the other two.
        const host::PageValue arguments[] = {utf::toUtf8(address)};
        p.call(WINDOW_OPEN_FUNCTION, arguments);
    } else {
        p.navigate(utf::toUtf8(address), utf::toUtf8(target));
    }
}

std::u16string CRunHostBridge::getBrowserName() {
    const host::PageAnswer answer = page()->callFixed(host::FixedScript::UserAgent);
    const auto* agent = std::get_if<std::string>(&answer.value);
    // A failed script or an answer that is not text gives "Undefined", which makes openWindow
    // navigate instead.
    if (!answer.ok || agent == nullptr) return u"Undefined";
    if (agent->find("Firefox") != std::string::npos) return u"Firefox";
    if (agent->find("MSIE") != std::string::npos) return u"IE";
    return u"Undefined";
}

std::u16string CRunHostBridge::windowDomain() {
    if (host::Page* p = page()) {
        const host::PageAnswer answer = p->callFixed(host::FixedScript::PageAddress);
        if (answer.ok) {
            if (const auto* text = std::get_if<std::string>(&answer.value)) return utf::fromUtf8(*text);
            // A page address that is not text reads as none.
            return u"";
        }
    }
    // Reached without a page or when its script failed. The loader's address is cut down by
    // getLocation, whereas the page's own answer is returned uncut.
    return getLocation(app()->rootLoaderUrl());
}

std::u16string CRunHostBridge::getLocation(std::u16string_view address) {
    size_t slashes = 0;
    for (size_t i = 0; i < address.size(); ++i) {
        if (address[i] != u'/') continue;
        if (++slashes == 3) return std::u16string(address.substr(0, i));
    }
    return slashes == 2 ? std::u16string(address) : u"not found";
}

void CRunHostBridge::setGlobalHandCursor(bool on) {
    // Of the layers, the first alone is switched. Without a frame or layers this step is skipped
    // and the objects are still handled.
    if (rh->rhFrame != nullptr && !rh->rhFrame->layers.empty()) rh->rhFrame->layers[0]->setHandCursor(on);
    for (CObject* object = ho->getFirstObject(); object != nullptr; object = ho->getNextObject())
        object->setHandCursor(on);
}

std::vector<std::string> CRunHostBridge::allowedDomains() const {
    std::vector<std::string> out;
    for (const std::u16string& domain : app()->allowedDomains)
        out.push_back(utf::toUtf8(domain));
    return out;
}

void CRunHostBridge::openSendConnection(std::u16string name) {
    // A second open is ignored together with its name, so sendString keeps addressing the first
    // one.
    if (sendConnection) return;
    host::Page* p = page();
    if (p == nullptr) return;
    sendConnectionName = std::move(name);
    sendConnection = p->openChannel(allowedDomains());
}

void CRunHostBridge::openReceiveConnection(std::u16string name) {
    if (receiveConnection) return;
    host::Page* p = page();
    if (p == nullptr) return;
    receiveConnectionName = std::move(name);
    receiveConnection = p->openChannel(allowedDomains());
    // The callback captures this, so the channel must not outlive the object. If listening fails
    // the channel is dropped, which lets a later action try again.
    if (!receiveConnection->listen(utf::toUtf8(receiveConnectionName), CONNECTION_HANDLER,
                                   [this](std::string text) { connectionHandler(utf::fromUtf8(text)); }))
        receiveConnection.reset();
}

void CRunHostBridge::sendString(IActParams& act) {
    // Without a sending channel the action's parameter is not evaluated.
    if (!sendConnection) return;
    const std::u16string text = act.getParamExpString(rh, 0);
    sendConnection->send(utf::toUtf8(sendConnectionName), CONNECTION_HANDLER, utf::toUtf8(text));
}

void CRunHostBridge::connectionHandler(std::u16string text) {
    // The text is stored before the event is pushed because the event's handlers read it through
    // EXP_GETSTRING. There is one slot: if two strings arrive before the queued events run, both
    // events see the second.
    receivedString = std::move(text);
    stringReceivedCount = ho->getEventCount();
    ho->pushEvent(CND_STRINGRECEIVED, ho->getEventParam());
}
