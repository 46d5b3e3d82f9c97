// The conditions, actions and expression tokens of the host-page bridge by
// name. They are numbered in the extension's own way (condition n is
// -(n + 81), action and token n are n + 80) and belong to the kind the
// extension list gives the bridge, which the record names with "kind".
#pragma once

#include <string_view>

#include "writer/EventWriter.h"

namespace writer {

const NamedEvent* findBridgeCondition(std::string_view name);
const NamedEvent* findBridgeAction(std::string_view name);
const NamedToken* findBridgeToken(std::string_view name);

} // namespace writer
