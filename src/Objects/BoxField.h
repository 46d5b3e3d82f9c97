// A field of an object that the collision grid reads: a coordinate or size
// of its collision box, its state bits, or what picks its mask (image, angle,
// scales). It reads as its value; a write that changes it tells its owner, so
// the run's collision grid learns of every change, whoever makes it. A copy
// is a plain value with no owner.
#pragma once

class CObject;

// Tells the owner's collision grid; defined with CObject.
void boxFieldChanged(CObject& owner);

template <typename T> class BoxFieldOf {
public:
    BoxFieldOf() = default;
    explicit BoxFieldOf(CObject* owner, T value = T{}) : value_(value), owner_(owner) {}
    BoxFieldOf(const BoxFieldOf& other) : value_(other.value_) {}
    BoxFieldOf& operator=(const BoxFieldOf& other) { return *this = other.value_; }
    BoxFieldOf& operator=(T value) {
        if (value != value_) {
            value_ = value;
            if (owner_ != nullptr) boxFieldChanged(*owner_);
        }
        return *this;
    }
    BoxFieldOf& operator+=(T delta) { return *this = value_ + delta; }
    BoxFieldOf& operator-=(T delta) { return *this = value_ - delta; }
    BoxFieldOf& operator|=(T bits) { return *this = value_ | bits; }
    BoxFieldOf& operator&=(T bits) { return *this = value_ & bits; }
    BoxFieldOf& operator^=(T bits) { return *this = value_ ^ bits; }
    operator T() const { return value_; }

private:
    T value_{};
    CObject* owner_ = nullptr;
};

using BoxField = BoxFieldOf<int>;
