// A picture over the target, for premultiplied ARGB32 pixels: per channel
// min(255, s + d * (255 - sa) / 255), the product rounded the way pixman
// rounds it, so the bytes are pixman's OVER to the last bit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// width x height pixels of src over dst; strides in pixels. False, having
// done nothing, where the machine lacks the wide registers that make it
// faster than pixman's own.
bool overRect(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int width,
              int height);

} // namespace host
