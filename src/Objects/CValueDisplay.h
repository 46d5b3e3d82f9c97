// What score, lives and counter objects share: they draw their value
// themselves, as digit images, as a right-aligned text or in a display of
// their own kind, on a plane of their layer, and rebuild the items only
// when bCounterChanged is set; otherwise a redraw only moves them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Host/TextField.h"
#include "Objects/CObject.h"
#include "Services/CFontInfo.h"
#include "Expressions/CValue.h"

namespace host {
class BitmapNode;
class Container;
class DisplayObject;
} // namespace host
class CDefCounters;
class CImage;
class CLayer;
class CRect;

class CValueDisplay : public CObject {
public:
    CValueDisplay();
    ~CValueDisplay() override;

    int getChildIndex() override;
    void showSprite() override;
    void setChildIndex(int index) override;
    void handle() override;
    void addOwnerDrawSprite(int x, int y, int layer, bool quick, bool visible, int index) override;
    int getChildMaxIndex() override;
    double setEffect(int effect, int effectParam) override;
    void modifOwnerDrawSprite(int x, int y) override;
    void modif() override;
    void hideSprite() override;
    int delSprite() override;
    void display() override;
    void setTransparency(double t) override;

    // Rebuilds the display when bCounterChanged is set.
    void computeNewDisplay();
    int getFontColor() const { return rsColor1; }
    void setFontColor(int rgb);
    // Only the text display has a font.
    std::optional<CFontInfo> getFont();
    void setFont(const CFontInfo& info, const CRect* rect);

    int type = 0;
    int displayFlags = 0;
    CValue rsValue;
    int rsBoxCx = 0;
    int rsBoxCy = 0;
    int rsFont = -1;
    int rsColor1 = 0;
    bool bCounterChanged = false;
    bool bShown = false;
    bool bDeleted = false;
    int nLayer = 0;
    bool bQuickDisplay = false;
    CLayer* pLayer = nullptr;
    host::Container* plane = nullptr;
    int nIndex = -1;
    // Digit items, item 0 the rightmost character; also the image rows of
    // lives and the counter's image by value.
    std::vector<std::unique_ptr<host::BitmapNode>> bitmaps;
    std::vector<int> deltaX;
    // What ink and transparency reach, up to the first null.
    std::vector<host::DisplayObject*> displayObjects;
    std::unique_ptr<host::TextField> textField;
    host::TextFormat format;
    double alpha = 1;
    // Made at init by the display types that draw; ink reaches nothing
    // without one.
    bool hasItemList = false;

protected:
    // The definition's display block; null without one.
    CDefCounters* def() const;
    // The value as the digits and text displays write it.
    virtual std::u16string valueText() const;
    // Whether a hidden text display keeps the value's text.
    virtual bool keepsTextWhenHidden() const { return false; }
    // A display of the kind's own (bars, rows, image by value): rebuild,
    // move, make its item and remove it. Answer false for display types
    // the kind does not have.
    virtual bool buildOwn() { return false; }
    virtual bool moveOwn() { return false; }
    virtual bool createOwn(int /*index*/) { return false; }
    virtual bool removeOwn(int* /*index*/) { return false; }

    // Plane coordinates of a level position.
    double planeX(double x) const;
    double planeY(double y) const;
    CImage* image(int handle) const;
    // The digit items: nIndex from image item 0, clamped to the plane.
    void takeIndexFromFirstItem();
    // Item k, made and put into the plane at nIndex when missing.
    host::BitmapNode& imageItem(size_t k);
    // Drops the image items from k on.
    void dropItemsFrom(size_t k);
    void setFirstDisplayObject(host::DisplayObject* item);
    void prepareLists(size_t slots);

private:
    void buildDigits();
    void buildText();
    void moveDigits();
    void placeText();
};
