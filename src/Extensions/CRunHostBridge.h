// The one extension the runtime carries: the bridge to the page that hosts
// the program and to other applications on the same machine. It calls page
// functions and keeps their answers, opens addresses, exchanges strings over
// named local channels and switches hand cursors. It has no display.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Extensions/CRunExtension.h"

namespace host {
class LocalChannel;
class Page;
}  // namespace host
class CRunApp;
class IActParams;

class CRunHostBridge : public CRunExtension {
public:
    static constexpr int CND_SCRIPT_ONERROR = 0;
    static constexpr int CND_ISPRELOADER = 1;
    static constexpr int CND_STRINGRECEIVED = 2;
    static constexpr int CND_ISACTIVATED = 3;
    static constexpr int CND_MOUSEIN = 4;
    static constexpr int CND_LAST = 5;

    static constexpr int ACT_OPENURL_SELF = 0;
    static constexpr int ACT_OPENURL_PARENT = 1;
    static constexpr int ACT_OPENURL_TOP = 2;
    static constexpr int ACT_OPENURL_NEW = 3;
    static constexpr int ACT_OPENURL_TARGET = 4;
    static constexpr int ACT_SCRIPT_RESETPARAMS = 5;
    static constexpr int ACT_SCRIPT_ADDINTPARAM = 6;
    static constexpr int ACT_SCRIPT_ADDFLOATPARAM = 7;
    static constexpr int ACT_SCRIPT_ADDSTRPARAM = 8;
    static constexpr int ACT_SCRIPT_CALLFUNCTION = 9;
    static constexpr int ACT_SETHANDCURSOR = 10;
    static constexpr int ACT_SETHANDCURSORON = 11;
    static constexpr int ACT_SETHANDCURSOROFF = 12;
    static constexpr int ACT_SETGLOBALHANDCURSOR = 13;
    static constexpr int ACT_SETGLOBALHANDCURSORON = 14;
    static constexpr int ACT_SETGLOBALHANDCURSOROFF = 15;
    static constexpr int ACT_OPENSENDCONNECTION = 16;
    static constexpr int ACT_OPENRECEIVECONNECTION = 17;
    static constexpr int ACT_SENDSTRING = 18;

    static constexpr int EXP_SCRIPT_GETINTRESULT = 0;
    static constexpr int EXP_SCRIPT_GETFLOATRESULT = 1;
    static constexpr int EXP_SCRIPT_GETSTRRESULT = 2;
    static constexpr int EXP_TOTAL = 3;
    static constexpr int EXP_LOADED = 4;
    static constexpr int EXP_PERCENT = 5;
    static constexpr int EXP_GETSTRING = 6;
    static constexpr int EXP_GETDOMAIN = 7;
    static constexpr int EXP_GETWINDOWDOMAIN = 8;
    static constexpr int EXP_GETLANGAGE = 9;

    // Page calls take at most this many arguments.
    static constexpr size_t MAX_PARAMETERS = 10;
    static constexpr const char* WINDOW_OPEN_FUNCTION = "window.open";
    static constexpr const char* CONNECTION_HANDLER = "connectionHandler";

    CRunHostBridge();
    ~CRunHostBridge() override;

    int getNumberOfConditions() override { return CND_LAST; }
    bool createRunObject(CBinaryFile* data, CCreateObjectInfo* cob, int version) override;
    void destroyRunObject(bool fast) override;
    bool condition(int n, CCndExtension* cnd) override;
    void action(int n, CActExtension* act) override;
    std::unique_ptr<CValue> expression(int n) override;

    // A string from a sender the receiving channel admitted.
    void connectionHandler(std::u16string text);
    void openURL(std::u16string address, std::u16string_view target);
    // The first three '/'-separated parts of the address, or "not found".
    static std::u16string getLocation(std::u16string_view address);

    using Parameter = std::variant<int32_t, double, std::u16string>;
    std::vector<Parameter> parameters;
    double retNumber = 0;
    std::optional<std::u16string> retString;
    int onErrorCount = -1;
    int stringReceivedCount = -1;
    std::u16string receivedString;
    std::unique_ptr<host::LocalChannel> sendConnection;
    std::u16string sendConnectionName;
    std::unique_ptr<host::LocalChannel> receiveConnection;
    std::u16string receiveConnectionName;

private:
    CRunApp* app() const;
    // The page of the nearest host; null without a host.
    host::Page* page() const;
    bool pageAvailable() const;
    void callFunction(std::u16string_view name);
    void openWindow(std::u16string_view address, std::u16string_view target);
    std::u16string getBrowserName();
    std::u16string windowDomain();
    void setGlobalHandCursor(bool on);
    std::vector<std::string> allowedDomains() const;
    void openSendConnection(std::u16string name);
    void openReceiveConnection(std::u16string name);
    void sendString(IActParams& act);
};
