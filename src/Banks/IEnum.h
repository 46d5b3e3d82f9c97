// How a frame's users report the resources they need to the banks.
#pragma once

class IEnum {
public:
    virtual ~IEnum() = default;
    // Reports a handle used by the frame being prepared. An answer other
    // than -1 is a replacement handle the caller stores in place of its own.
    virtual int enumerate(int handle) = 0;
};
