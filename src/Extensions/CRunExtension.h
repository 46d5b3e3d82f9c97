// The run-time side of an extension object: what every extension can
// answer, with the base answers an extension that has nothing to say keeps.
#pragma once

#include <memory>
#include <optional>

#include "Services/CFontInfo.h"
#include "Expressions/CValue.h"

class CActExtension;
class CBinaryFile;
class CCndExtension;
class CCreateObjectInfo;
class CExtension;
class CMask;
class CRect;
class CRun;

class CRunExtension {
public:
    // Bits of handleRunObject's answer.
    static constexpr int REFLAG_DISPLAY = 1;  // redraw now
    static constexpr int REFLAG_ONESHOT = 2;  // do not call again until reHandle

    virtual ~CRunExtension() = default;

    virtual int getChildMaxIndex() { return 0; }
    virtual void continueRunObject() {}
    // A single or double click of the left button, handed to every
    // extension object.
    virtual void click() {}
    // Called once at the end of a game loop in which the extension object
    // asked for it (eoglList_addObject of the run header).
    virtual void onEndOfGameLoop() {}
    virtual void getZoneInfos() {}
    virtual int getChildIndex() { return -1; }
    virtual void displayRunObject() {}
    virtual void init(CExtension* object);
    virtual void pauseRunObject() {}
    // data is the definition's extension block, or null without one.
    virtual bool createRunObject(CBinaryFile* /*data*/, CCreateObjectInfo* /*cob*/, int /*version*/) { return false; }
    // Whether the pointer lay in the object's box at the click.
    virtual void setFocus(bool /*focus*/) {}
    virtual void destroyRunObject(bool /*fast*/) {}
    // No value: the bridge makes it the int 0.
    virtual std::unique_ptr<CValue> expression(int /*n*/) { return nullptr; }
    virtual bool condition(int /*n*/, CCndExtension* /*cnd*/) { return false; }
    virtual int getNumberOfConditions() { return 0; }
    virtual void setRunObjectFont(const CFontInfo& /*font*/, const CRect* /*rect*/) {}
    virtual void setChildIndex(int /*index*/) {}
    virtual int handleRunObject() { return REFLAG_ONESHOT; }
    virtual std::optional<CFontInfo> getRunObjectFont() { return std::nullopt; }
    virtual void hideSprite() {}
    virtual int getRunObjectTextColor() { return 0; }
    virtual CMask* getRunObjectCollisionMask(int /*flags*/) { return nullptr; }
    virtual void setRunObjectTextColor(int /*rgb*/) {}
    virtual void showSprite() {}
    virtual void action(int /*n*/, CActExtension* /*act*/) {}
    virtual void doubleClick() {}
    virtual void setHandCursor(bool /*on*/) {}

    CExtension* ho = nullptr;
    CRun* rh = nullptr;
};
