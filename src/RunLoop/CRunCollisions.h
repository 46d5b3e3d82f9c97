// The collision pass of a run and the collision services of the movements
// and conditions: play-area sides, backdrop tests by mask or box, point and
// rectangle tests on layers, the overlap search over the collision grid,
// ladders and the objects under the pointer. The run owns one and answers
// its collision entry points through it.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "RunLoop/CollisionGrid.h"

class CObject;
class CRect;
class CRun;

class CRunCollisions {
public:
    explicit CRunCollisions(CRun& run) : run_(run) {}
    CRunCollisions(const CRunCollisions&) = delete;
    CRunCollisions& operator=(const CRunCollisions&) = delete;

    // The objects made by f_CreateObject, by the cells their boxes cover.
    CollisionGrid& grid() { return grid_; }
    const CollisionGrid& grid() const { return grid_; }

    bool newHandle_Collisions(CObject* object);
    bool colMask_TestObject_IXY(CObject* object, int image, double angle, double scaleX, double scaleY, int x,
                                int y, int footBand, int testType);
    bool colMask_Test_XY(int x, int y, int nLayer, int testType);
    bool colMask_Test_Rect(int x, int y, int w, int h, int nLayer, int testType);
    std::unique_ptr<std::vector<CObject*>> objectAllCol_IXY(CObject* object, int image, double angle,
                                                            double scaleX, double scaleY, int x, int y,
                                                            const std::vector<std::pair<int, int>>* pairs);
    const CRect* y_GetLadderAt(int nLayer, int x, int y);
    bool getMouseOnObjectsEDX(int oiList, bool negate);
    CObject* getObjectAtXY(int x, int y);

private:
    CRun& run_;
    CollisionGrid grid_;
};
