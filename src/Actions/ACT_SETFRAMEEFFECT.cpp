/*
 * Translates an effect name into a blend operation and writes it into the application's effect.
 * specialise guarantees the string parameter that execute casts to.
 */
#include "Actions/ACT_SETFRAMEEFFECT.h"

#include <string_view>

#include "Application/CRunApp.h"
#include "Params/PARAM_STRING.h"
#include "RunLoop/CRun.h"
#include "Sprites/CRSpr.h"

namespace {

int operationOf(std::u16string_view name) {
    struct Named {
        std::u16string_view name;
        int operation;
    };
    // The names are constants built at compile time, so a lookup allocates nothing.
    static constexpr Named names[] = {
        {u"Add", CRSpr::BOP_ADD},     {u"Invert", CRSpr::BOP_INVERT}, {u"Sub", CRSpr::BOP_SUB},
        {u"Mono", CRSpr::BOP_MONO},   {u"Blend", CRSpr::BOP_BLEND},   {u"XOR", CRSpr::BOP_XOR},
        {u"OR", CRSpr::BOP_OR},       {u"AND", CRSpr::BOP_AND},
    };
    for (const auto& n : names)
        if (n.name == name) return n.operation;
    return CRSpr::BOP_COPY;
}

} // namespace

void ACT_SETFRAMEEFFECT::execute(CRun* rhPtr) {
    CRunApp& app = *rhPtr->rhApp;
    const auto& name = static_cast<const PARAM_STRING&>(*evtParams[0]).string;
    // Only the bits under BOP_MASK are replaced; the tint flag lies outside them and has to
    // survive together with effectParam.
    app.setEffect((app.effect & ~CRSpr::BOP_MASK) | operationOf(name), app.effectParam);
}

bool ACT_SETFRAMEEFFECT::specialise() {
    return !evtParams.empty() && dynamic_cast<PARAM_STRING*>(evtParams[0].get()) != nullptr;
}
