// An alterable value of each object compared with a constant (conditions
// -42, integer, and -43, real, of any kind): parameter 0 the value's index,
// parameter 1 an expression whose first token is the constant and whose
// comparison code is the comparison. An index beyond the object's values
// compares 0; an object without alterable values is dropped. The form of
// the parameters is checked at load: a record without it makes no object.
#pragma once

#include <optional>
#include <type_traits>

#include "Conditions/CCnd.h"
#include "Events/CEventProgram.h"
#include "Events/ConstantOperand.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Expressions/EXP_DOUBLE.h"
#include "Expressions/EXP_LONG.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "Services/Prefetch.h"
#include "Expressions/CValue.h"

template <class Token> class CND_EXTCMPVAR : public CCnd {
public:
    bool eva1(CRun* rhPtr, CObject*) override { return eva2(rhPtr); }
    bool eva2(CRun* rhPtr) override {
        CEventProgram& prog = *rhPtr->rhEvtProg;
        CObject* object = prog.evt_FirstObject(evtOiList);
        if (object == nullptr) return false;
        int n = prog.evtNSelectedObjects;
        // The value is three reads away (object, values, list): the values
        // of the object some selected objects ahead are fetched, then, once
        // they are at hand, the slot of their list.
        constexpr int kValuesAhead = 8, kSlotAhead = 4;
        const CObject* valuesAhead = object;
        const CObject* slotAhead = object;
        for (int k = 0; k < kValuesAhead && valuesAhead != nullptr; ++k) {
            valuesAhead = prog.selectedAfter(*valuesAhead);
            if (k < kSlotAhead && slotAhead != nullptr) slotAhead = prog.selectedAfter(*slotAhead);
        }
        for (; object != nullptr; object = prog.evt_NextObject()) {
            if (valuesAhead != nullptr) {
                if (valuesAhead->rov) prefetchBytes(valuesAhead->rov.get(), sizeof(CRVal));
                valuesAhead = prog.selectedAfter(*valuesAhead);
            }
            if (slotAhead != nullptr) {
                if (const CRVal* rv = slotAhead->rov.get();
                    rv != nullptr && static_cast<size_t>(index) < rv->rvValues.size())
                    prefetchBytes(&rv->rvValues[static_cast<size_t>(index)], sizeof(std::optional<CValue>));
                slotAhead = prog.selectedAfter(*slotAhead);
            }
            bool keep = false;
            if (object->rov) {
                const CValue& v =
                    index < object->rov->rvNumberOfValues ? object->rov->getValue(index) : valueZero;
                keep = compare(v);
            }
            if (keep) continue;
            --n;
            prog.evt_DeleteCurrentObject();
        }
        return n != 0;
    }
    bool specialise() override {
        const auto n = constant::shortValue(*this, 0);
        const auto* c = constant::firstToken<Token>(*this, 1);
        if (!n || c == nullptr) return false;
        index = *n & 0xFFFF;
        value = c->value;
        comparaison = constant::expression(*this, 1)->comparaison;
        return true;
    }

    int index = 0;
    decltype(Token::value) value{};
    int comparaison = 0;
    CValue valueZero{0};

private:
    bool compare(const CValue& v) const {
        if constexpr (std::is_same_v<Token, EXP_LONG>)
            return CExpressionEvaluator::compareToInt(v, value, comparaison);
        else
            return CExpressionEvaluator::compareToDouble(v, value, comparaison);
    }
};

using CND_EXTCMPVARINT = CND_EXTCMPVAR<EXP_LONG>;
using CND_EXTCMPVARDBL = CND_EXTCMPVAR<EXP_DOUBLE>;
