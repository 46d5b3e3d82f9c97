// One key of the application's global-object store: a definition's name
// followed by its kind number, and the saved state of its instances,
// newest first.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "RunLoop/CSaveGlobalCounter.h"
#include "RunLoop/CSaveGlobalText.h"
#include "RunLoop/CSaveGlobalValues.h"

struct CSaveGlobal {
    using Object = std::variant<CSaveGlobalText, CSaveGlobalCounter, CSaveGlobalValues>;

    std::u16string name;
    std::vector<Object> objects;
};
