// The conditions, actions and expression tokens of the host-page bridge by
// name. They are numbered in the extension's own way (condition n is
// -(n + 81), action and token n are n + 80) and belong to the kind the
// extension list gives the bridge, which the record names with "kind".
#pragma once

#include <vector>

#include "writer/NamedEvent.h"

namespace writer {

const std::vector<NamedEvent>& bridgeConditions();
const std::vector<NamedEvent>& bridgeActions();
const std::vector<NamedToken>& bridgeTokens();

} // namespace writer
