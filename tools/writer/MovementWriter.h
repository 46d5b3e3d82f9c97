// The type's own data of a movement entry, written from its fields by name
// in the layout of the movement type; a path takes its steps as well.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace writer {

// One step of a path. Direction, unit vector and length left out are
// worked out from the displacement.
struct PathStepDesc {
    int mdSpeed = 0;
    std::optional<int> mdDir;
    int mdDx = 0;
    int mdDy = 0;
    std::optional<int> mdCosinus;
    std::optional<int> mdSinus;
    std::optional<int> mdLength;
    // In units of 20 ms.
    int mdPause = 0;
    // Empty: no node name.
    std::u16string mdName;
};

// The field names of a type's data, in their order; null for a type
// without fields of its own (static, plug-in). The path's mtNumber is the
// number of its steps unless given.
const std::vector<std::string>* movementFields(int type);

// Throws std::invalid_argument for a field the type does not have.
std::vector<uint8_t> movementData(int type, const std::map<std::string, int64_t>& params,
                                  const std::vector<PathStepDesc>& steps, bool unicode);

} // namespace writer
