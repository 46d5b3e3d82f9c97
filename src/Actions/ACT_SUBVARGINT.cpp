#include "Actions/ACT_SUBVARGINT.h"

#include "Application/CRunApp.h"
#include "Events/ConstantOperand.h"
#include "Expressions/EXP_LONG.h"
#include "RunLoop/CRun.h"

bool ACT_SUBVARGINT::specialise() {
    const auto n = constant::shortValue(*this, 0);
    const auto* c = constant::firstToken<EXP_LONG>(*this, 1);
    if (!n || c == nullptr) return false;
    num = *n;
    value = c->value;
    return true;
}

void ACT_SUBVARGINT::execute(CRun* rhPtr) {
    rhPtr->rhApp->getGlobalValueAt(num).subInt(value);
}
