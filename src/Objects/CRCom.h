// The common record of a displayed, moving or animated object (field roc):
// the image shown with its angle and scales, direction and speeds, the
// current movement type, and the state before the last animation step. The
// movement, animation and collision code read and write it.
#pragma once

#include <limits>

#include "Objects/BoxField.h"
#include "Objects/RecordPool.h"
#include "Services/SlotMarks.h"

class CObject;

// A flag that tells the owner's run when it is set and when it is cleared,
// by marking the owner's slot, so the run's redraw pass visits only the
// objects whose flag is set. Without marks it is a plain flag.
class ChangedFlag {
public:
    ChangedFlag(SlotMarks* marks, int slot) : slot_(slot), marks_(marks) {}
    ChangedFlag(const ChangedFlag&) = delete;
    ChangedFlag& operator=(const ChangedFlag&) = delete;
    ChangedFlag& operator=(bool on) {
        if (marks_ != nullptr) {
            if (on)
                marks_->mark(slot_);
            else if (value_)
                marks_->unmark(slot_);
        }
        value_ = on;
        return *this;
    }
    operator bool() const { return value_; }

private:
    bool value_ = false;
    int slot_;
    SlotMarks* marks_;
};

class CRCom : public PooledRecord {
public:
    // The owner's collision grid follows its image, angle and scales; its
    // run's marks (by its slot) follow rcChanged.
    explicit CRCom(CObject* owner = nullptr, SlotMarks* changedMarks = nullptr, int slot = -1)
        : rcImage(owner, -1), rcAngle(owner, 0), rcScaleX(owner, 1), rcScaleY(owner, 1),
          rcChanged(changedMarks, slot) {}

    void init() {
        rcScaleX = 1;
        rcScaleY = 1;
        rcAngle = 0;
        rcMovementType = -1;
    }
    void kill(bool /*fast*/) {}

    // Image handle shown; -1 none.
    BoxField rcImage;
    int rcOldImage = -1;
    // Degrees, counter-clockwise.
    BoxFieldOf<double> rcAngle;
    double rcOldAngle = std::numeric_limits<double>::quiet_NaN();
    BoxFieldOf<double> rcScaleX;
    BoxFieldOf<double> rcScaleY;
    // 0 to 31.
    int rcDir = 0;
    int rcOldDir = 0;
    int rcSpeed = 0;
    int rcMinSpeed = 0;
    int rcMaxSpeed = 0;
    // MVTYPE_* of the current movement; -1 while none is installed.
    int rcMovementType = -1;
    int rcAnim = 0;
    // Controlling player 1 to 4, 0 none.
    int rcPlayer = 0;
    // The display must be brought up to date.
    ChangedFlag rcChanged;
    // Collisions must be tested for the object in this loop.
    bool rcCheckCollides = false;
    int rcOldX = 0;
    int rcOldY = 0;
    int rcOldX1 = 0;
    int rcOldY1 = 0;
    int rcOldX2 = 0;
    int rcOldY2 = 0;
};
