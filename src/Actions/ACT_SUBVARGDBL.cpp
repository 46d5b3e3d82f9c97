#include "Actions/ACT_SUBVARGDBL.h"

#include "Application/CRunApp.h"
#include "Events/ConstantOperand.h"
#include "Expressions/EXP_DOUBLE.h"
#include "RunLoop/CRun.h"

bool ACT_SUBVARGDBL::specialise() {
    const auto n = constant::shortValue(*this, 0);
    const auto* c = constant::firstToken<EXP_DOUBLE>(*this, 1);
    if (!n || c == nullptr) return false;
    num = *n;
    value = c->value;
    return true;
}

void ACT_SUBVARGDBL::execute(CRun* rhPtr) {
    rhPtr->rhApp->getGlobalValueAt(num).subDouble(value);
}
