// The audio device through SDL2_mixer, for the window backend. Nothing of
// SDL shows here.
#pragma once

#include <memory>
#include <string>

#include "Host/Audio.h"

namespace host {

class DeviceAudio : public Audio {
public:
    // Hands the completion notices that the device raised since the last
    // call to their channels (the device raises them on its own thread).
    virtual void deliver() = 0;
};

// nullptr and a reason in error when no audio device can be opened.
std::unique_ptr<DeviceAudio> openSdlAudio(std::string* error);

} // namespace host
