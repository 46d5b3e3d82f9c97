// Which definition each display item of a running frame shows: the items of
// the run's objects and of the layers' backdrops, by the name of their
// definition. A golden dump then says whose line each line is.
#pragma once

#include <string>
#include <unordered_map>

#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "Frame/CBackInstance.h"
#include "Frame/CLayer.h"
#include "Host/Display.h"
#include "OI/COI.h"
#include "Objects/CActive.h"
#include "Objects/CCounter.h"
#include "Objects/CQuestion.h"
#include "Objects/CText.h"
#include "Objects/CValueDisplay.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRun.h"
#include "Services/Utf.h"

namespace golden {

using DefinitionNames = std::unordered_map<const host::DisplayObject*, std::string>;

// A null item is skipped, so callers can pass members that may be unset without testing them.
// emplace keeps the first name when an item is registered twice. The keys are plain addresses, so
// the map is good only while the display items live.
inline void nameItem(DefinitionNames& names, const host::DisplayObject* item, const std::string& name) {
    if (item != nullptr) names.emplace(item, name);
}

// Without a named entry in the object's list the definition number stands in, as in "oi 7", so the
// dump has a label either way.
inline std::string definitionName(const CObject& o) {
    if (o.hoOiList != nullptr && o.hoOiList->oilName) return utf::toUtf8(*o.hoOiList->oilName);
    return "oi " + std::to_string(o.hoOi);
}

// The casts are tried one after another rather than as alternatives, so an object that is of
// several of these classes has the items of each registered, all under one name.
inline void nameObjectItems(DefinitionNames& names, const CObject& o) {
    const std::string name = definitionName(o);
    if (auto* a = dynamic_cast<const CActive*>(&o)) {
        nameItem(names, a->displayObject, name);
        nameItem(names, a->bitmap.get(), name);
    }
    if (auto* t = dynamic_cast<const CText*>(&o)) {
        nameItem(names, t->displayObject, name);
        nameItem(names, t->textField.get(), name);
    }
    if (auto* v = dynamic_cast<const CValueDisplay*>(&o)) {
        for (const host::DisplayObject* item : v->displayObjects)
            nameItem(names, item, name);
        for (const auto& item : v->bitmaps)
            nameItem(names, item.get(), name);
        nameItem(names, v->textField.get(), name);
    }
    if (auto* c = dynamic_cast<const CCounter*>(&o)) nameItem(names, c->shape.get(), name);
    if (auto* q = dynamic_cast<const CQuestion*>(&o)) {
        nameItem(names, q->backDrawing.get(), name);
        for (const auto& item : q->textFields)
            nameItem(names, item.get(), name);
        for (const auto& item : q->answerDrawings)
            nameItem(names, item.get(), name);
    }
}

inline DefinitionNames definitionNames(const CRunApp& app) {
    DefinitionNames names;
    // The object list can have empty slots, hence the null test. Objects are registered before
    // backdrops, so their name would win for a shared item.
    if (app.run != nullptr)
        for (const CObject* o : app.run->rhObjectList)
            if (o != nullptr) nameObjectItems(names, *o);
    if (app.frame != nullptr)
        for (const auto& layer : app.frame->layers)
            for (const auto& b : layer->backdrops()) {
                // A backdrop with no definition behind it has no name to take, so all such
                // backdrops share one label.
                const std::string name = b->poi != nullptr ? utf::toUtf8(b->poi->oiName) : std::string("pasted");
                nameItem(names, b->displayObject, name);
                nameItem(names, b->shapeInstance.get(), name);
                nameItem(names, b->bitmapInstance.get(), name);
            }
    return names;
}

} // namespace golden
