// The sub-application object (kind 9): another frame of the same data file
// played by a child application in a box of the frame, clipped to the
// object's size, on the parent's control plane. The parent steps the child
// once per game loop from the object's handle and passes its keys on.
#pragma once

#include <memory>
#include <string>

#include "Objects/CObject.h"
#include "Expressions/CValue.h"

namespace host {
class Container;
}
class CDefZUB;
class CRunApp;

class CZUB : public CObject {
public:
    // Options of the definition (odOptions) that the object acts on; the
    // sharing options are the application's (CRunApp::ZUBF_SHARE_*).
    static constexpr int ZUBF_STRETCH = 16;
    static constexpr int ZUBF_INTERNAL = 16384;
    static constexpr int ZUBF_CUSTOMSIZE = 65536;
    // jumpFrame takes frame indices below this.
    static constexpr int MAX_JUMP_FRAME = 4096;

    CZUB();
    ~CZUB() override;

    void init(CObjectCommon* common, CCreateObjectInfo* cob) override;
    void handle() override;
    void kill(bool fast) override;
    void setHandCursor(bool on) override;

    // start -1: the definition's start frame.
    void startZUB(int start);
    void sendKey(int code, bool down);
    void destroyObject();

    // Control operations; each does nothing without a child playing a frame
    // unless it says otherwise.
    void nextFrame();
    void previousFrame();
    void jumpFrame(int n);
    void restartFrame();
    void endApp();
    void restartApp();
    void pause();
    void resume();
    bool isPaused() const;
    void hide();
    void show();
    void bringToFront();
    bool isVisible() const { return bVisible; }
    bool appFinished() const { return !subApp; }
    bool frameChanged() const { return level != oldLevel; }
    int getFrameNumber() const { return level + 1; }
    void setWidth(int w);
    void setHeight(int h);
    CValue getGlobalValue(int n);
    void setGlobalValue(int n, const CValue& value);
    std::u16string getGlobalString(int n);
    void setGlobalString(int n, std::u16string_view text);

    std::unique_ptr<CRunApp> subApp;
    std::unique_ptr<host::Container> appSprite;
    int odOptions = 0;
    bool bVisible = false;
    int level = -1;
    int oldLevel = -1;
    int oldX = 0;
    int oldY = 0;
    int oldWidth = 0;
    int oldHeight = 0;

private:
    const CDefZUB* def() const;
    // The child plays a frame: it runs and has a run header.
    class CRun* childRun() const;
    void setQuit(int code, int param);
    // The child's mouse offsets from the container's place.
    void placeMouseOffsets();
    // The frame ended first when one is being played.
    void endChild();
    void dropChild();
    // Drops the child and its container, without ending anything.
    void releaseChild();
};
