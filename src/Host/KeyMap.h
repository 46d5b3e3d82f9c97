// Maps the window system's key codes to host key codes (Windows
// virtual-key numbering).
#pragma once

#include <cstdint>

namespace host {

// 0 for keys the runtime has no code for.
int hostKeyFromSdl(int32_t sdlKeycode);

} // namespace host
