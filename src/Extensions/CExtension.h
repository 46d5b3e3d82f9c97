// The object kind of extension objects (kinds 32 and above): it owns one
// run-time extension, passes the frame runner's calls on to it and offers
// it the runtime's services.
#pragma once

#include <memory>
#include <string_view>

#include "Expressions/IExtExpressions.h"
#include "Extensions/CRunExtension.h"
#include "Objects/CObject.h"

class CActExtension;
class CBinaryFile;
class CCndExtension;
class CImage;
class CRunApp;

class CExtension : public CObject, public IExtExpressions {
public:
    // ext is null for a kind the extension list has no class for; the run
    // header makes no object then.
    explicit CExtension(std::unique_ptr<CRunExtension> ext);
    ~CExtension() override;

    // Object operations.
    void init(CObjectCommon* common, CCreateObjectInfo* cob) override;
    void handle() override;
    void modif() override;
    void modifSprite(int x, int y, int image, double scaleX, double scaleY, double angle) override;
    void modifOwnerDrawSprite(int x, int y) override;
    void kill(bool fast) override;
    int getChildIndex() override { return ext->getChildIndex(); }
    void setChildIndex(int index) override { ext->setChildIndex(index); }
    int getChildMaxIndex() override { return ext->getChildMaxIndex(); }
    void showSprite() override { ext->showSprite(); }
    void hideSprite() override { ext->hideSprite(); }
    void setHandCursor(bool on) override { ext->setHandCursor(on); }
    CMask* getCollisionMask(int flags) { return ext->getRunObjectCollisionMask(flags); }

    // Calls of the runtime, passed straight on.
    bool condition(int n, CCndExtension* cnd) { return ext->condition(n, cnd); }
    void action(int n, CActExtension* act) { ext->action(n, act); }
    std::unique_ptr<CValue> expression(int n) override { return ext->expression(n); }
    void click() { ext->click(); }
    void doubleClick() { ext->doubleClick(); }
    void setFocus(bool focus) { ext->setFocus(focus); }
    void pauseRunObject() { ext->pauseRunObject(); }
    void continueRunObject() { ext->continueRunObject(); }

    // Services for the extension.
    CRunApp* getApplication() const;
    int getEventParam() const;
    int getEventCount() const;
    int getExtUserData() const { return privateData; }
    void setExtUserData(int v) { privateData = v; }
    int getExpressionParam() const { return privateData; }
    int getX() const { return hoX; }
    int getY() const { return hoY; }
    int getWidth() const { return hoImgWidth; }
    int getHeight() const { return hoImgHeight; }
    void setWidth(int w) { hoImgWidth = w; }
    void setHeight(int h) { hoImgHeight = h; }
    void setPosition(int x, int y);
    void setX(int x);
    void setY(int y);
    CImage* getImage(int handle) const;
    void addBackdrop(CImage* image, int x, int y, int type, int layer);
    CBinaryFile* openHFile(std::u16string_view name) const;
    void closeHFile(std::u16string_view name) const;
    void pause();
    void resume();
    void redraw();
    void destroy();
    void reHandle() { noHandle = false; }
    // Raise the extension's own condition n: queued for the next pushed-
    // events step, or run at once. Neither while the frame is paused.
    void pushEvent(int n, int param);
    void generateEvent(int n, int param);
    // Every live object of the frame, in slot order.
    CObject* getFirstObject();
    CObject* getNextObject();
    CObject* getObjectFromFixed(int fixed) const;
    // Sets obj's private value to param and answers its expression n; obj
    // must be an extension object.
    std::unique_ptr<CValue> callExpression(CExtension* obj, int n, int param);
    // The next argument of the expression being evaluated.
    CValue getExpParam();

    std::unique_ptr<CRunExtension> ext;
    bool noHandle = false;
    int privateData = 0;
    int objectCount = 0;
    int objectNumber = 0;
};
