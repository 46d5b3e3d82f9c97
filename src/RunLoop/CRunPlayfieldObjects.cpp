// The playfield operations that read an object: pasting its current image
// as a backdrop and reading a pixel of that image.
#include "Application/CRunApp.h"
#include "Banks/CImage.h"
#include "Banks/CImageBank.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "Services/CServices.h"
#include "Sprites/InkEffect.h"

void CRun::activeToBackdrop(CObject* object, int obstacleType) {
    if (object == nullptr || !object->roc) return;
    CImage* image = rhApp->imageBank->getImageFromHandle(object->roc->rcImage);
    if (image == nullptr) return;
    const int transparency = object->ros ? object->ros->rsTransparency : 0;
    pasteImage(image, object->hoX, object->hoY, object->hoLayer, obstacleType, InkEffect::opacityOf(transparency),
               true);
}

int CRun::getRGBAt(CObject* object, int x, int y) {
    if (object == nullptr || !object->roc || object->roc->rcImage == -1) return 0;
    const CImage* image = rhApp->imageBank->getImageFromHandle(object->roc->rcImage);
    if (image == nullptr || !image->img) return 0;
    return CServices::swapRGB(static_cast<int>(image->img->getPixel(x, y)));
}
