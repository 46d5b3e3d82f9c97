// The active object (kind 2): one image of the image bank at a time,
// placed by its hot spot, turned, scaled, optionally smoothed and drawn
// with its ink effect on the sprite plane of its layer.
#pragma once

#include <memory>

#include "Objects/CObject.h"

namespace host {
class BitmapNode;
class Container;
class DisplayObject;
} // namespace host
class CImage;
class CLayer;

class CActive : public CObject {
public:
    CActive();
    ~CActive() override;

    void addSprite(int x, int y, int image, int layer, bool visible) override;
    void modifSprite(int x, int y, int image, double scaleX, double scaleY, double angle) override;
    double setEffect(int effect, int effectParam) override;
    void setTransparency(double t) override;
    void showSprite() override;
    void hideSprite() override;
    void setHandCursor(bool on) override;
    int getChildIndex() override;
    int getChildMaxIndex() override;
    void setChildIndex(int index) override;
    int delSprite() override;
    void modif() override;
    void handle() override;
    void prefetchDisplay() const override;

    // What a step reads first, right after the record's own fields.
    CLayer* pLayer = nullptr;
    // The item showing the current image; null without a display.
    std::unique_ptr<host::BitmapNode> bitmap;
    // The item on the plane: the wrapper when there is one, else the bitmap.
    host::DisplayObject* displayObject = nullptr;
    CImage* image = nullptr;
    // The clickable wrapper around the bitmap, made when a hand pointer is
    // first asked for.
    std::unique_ptr<host::Container> sprite;
    int nLayer = 0;
    // Alpha of the current ink effect.
    double alpha = 1;
    bool bShown = false;
    bool bHandCursor = false;
    // Millisecond clock at the start of the running fade.
    int startFade = 0;

private:
    // The sprite plane of the display's layer; null when it has none.
    host::Container* plane() const;
};
