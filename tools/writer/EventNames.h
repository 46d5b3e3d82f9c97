// The conditions, actions and expression tokens by name, for descriptions
// that name them instead of giving their codes; the host-page bridge's are
// found after the system's and the kinds' own.
#pragma once

#include <span>
#include <string_view>

#include "writer/NamedEvent.h"

namespace writer {

const NamedEvent* findCondition(std::string_view name);
const NamedEvent* findAction(std::string_view name);
const NamedToken* findToken(std::string_view name);
std::span<const NamedEvent> namedConditions();
std::span<const NamedEvent> namedActions();
std::span<const NamedToken> namedTokens();

} // namespace writer
