// A field of an object that the collision grid reads: a coordinate or size
// of its collision box, or its state bits. It reads as an int; a write that
// changes it tells its owner, so the run's collision grid learns of every
// move, whoever makes it. A copy is a plain value with no owner.
#pragma once

class CObject;

class BoxField {
public:
    BoxField() = default;
    explicit BoxField(CObject* owner) : owner_(owner) {}
    BoxField(const BoxField& other) : value_(other.value_) {}
    BoxField& operator=(const BoxField& other) { return *this = other.value_; }
    BoxField& operator=(int value) {
        if (value != value_) {
            value_ = value;
            if (owner_ != nullptr) changed();
        }
        return *this;
    }
    BoxField& operator+=(int delta) { return *this = value_ + delta; }
    BoxField& operator-=(int delta) { return *this = value_ - delta; }
    BoxField& operator|=(int bits) { return *this = value_ | bits; }
    BoxField& operator&=(int bits) { return *this = value_ & bits; }
    BoxField& operator^=(int bits) { return *this = value_ ^ bits; }
    operator int() const { return value_; }

private:
    void changed();

    int value_ = 0;
    CObject* owner_ = nullptr;
};
