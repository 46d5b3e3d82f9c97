// The properties record of an object definition, read when a frame that
// places the definition starts. The backdrop kinds have records of their
// own; the base holds what every backdrop needs for collisions.
#pragma once

#include <cstddef>

class CFile;
class IEnum;

class COC {
public:
    // Obstacle kinds of ocObstacleType.
    static constexpr int OBSTACLE_NONE = 0;
    static constexpr int OBSTACLE_SOLID = 1;
    static constexpr int OBSTACLE_PLATFORM = 2;
    static constexpr int OBSTACLE_LADDER = 3;
    static constexpr int OBSTACLE_TRANSPARENT = 4;

    COC() = default;
    virtual ~COC() = default;
    COC(const COC&) = delete;
    COC& operator=(const COC&) = delete;

    // Reads the record at the file's position; end is the end of the
    // properties sub-chunk, and a record that needs bytes past it raises
    // DataError.
    virtual void load(CFile& /*file*/, int /*kind*/, size_t /*end*/) {}
    // Marks the images and fonts the record uses; either bank may be null.
    virtual void enumElements(IEnum* /*imageBank*/, IEnum* /*fontBank*/) {}

    int ocObstacleType = 0;
    // 0: collisions by the image's mask; otherwise by the box.
    int ocColMode = 0;
    int ocCx = 0;
    int ocCy = 0;
};
