// One drawn backdrop on a layer's back plane: a quick backdrop (a vector
// shape made from its definition), an image backdrop, or an image pasted
// at run time. Its box is in the layer's plane coordinates; the layer's
// collision lists find it through the tests below.
#pragma once

#include <memory>

namespace host {
class BitmapNode;
class DisplayObject;
class Shape;
} // namespace host

class CImage;
class CLayer;
class CLO;
class CMask;
class COI;
class COCQBackdrop;
class CImageBank;
class COIList;

class CBackInstance {
public:
    // From a level object (image null) whose definition's record is loaded,
    // with its top-left corner at (atX, atY); or, with no level object, the
    // image pasted with its hot spot at (atX, atY) as an obstacle of the
    // given kind (0 to 3; others are none). The application's definitions
    // and pictures give a level object's look.
    CBackInstance(const COIList& ois, const CImageBank& images, int atX, int atY, CLO* levelObject,
                  CImage* image, int pastedObstacle);
    ~CBackInstance();
    CBackInstance(const CBackInstance&) = delete;
    CBackInstance& operator=(const CBackInstance&) = delete;

    // Whether a level object can be drawn: its definition exists with a
    // loaded record of a backdrop kind, and an image backdrop's image is
    // in the bank.
    static bool canDraw(const COIList& ois, const CImageBank& images, const CLO& levelObject);

    // Puts the item on top of the layer's back plane and registers the
    // backdrop in the layer's lists by its obstacle kind. copyIndex (0 the
    // backdrop, 1 to 5 its wrap copies) is not consulted.
    void addInstance(int copyIndex, CLayer& layer);
    // Takes the item off the back plane and unregisters the backdrop.
    void delInstance(CLayer& layer);

    void setEffect(int effect, int effectParam);
    void setTransparency(double opacity);

    // The backdrop is solid at the point, somewhere in the rectangle
    // (right and bottom exclusive), or under a solid pixel of the mask
    // placed with its top-left corner at (left, top); plane coordinates.
    bool testPoint(int px, int py);
    bool testRect(int x1, int y1, int x2, int y2);
    bool testMask(const CMask& mask, int left, int top, int footBand);

    CLO* levelObject = nullptr;
    COI* poi = nullptr;
    int type = 0;
    int obstacleType = 0;
    bool colBox = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    CImage* imageUsed = nullptr;
    // One of the two, shown through displayObject.
    std::unique_ptr<host::Shape> shapeInstance;
    std::unique_ptr<host::BitmapNode> bitmapInstance;
    host::DisplayObject* displayObject = nullptr;
    double alpha = 1;

private:
    void makeQuickBackdrop(const COCQBackdrop& oc, const CImageBank& images);
    // The image's mask for this backdrop's obstacle kind; null without one.
    CMask* mask() const;
};
