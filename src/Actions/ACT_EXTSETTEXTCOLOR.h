// Sets the text colour of each object (action 56 of any kind): texts,
// scores, lives and counters take it as their font colour. Parameter 0 is
// a colour, or an expression (code 22) giving an event colour 0x00BBGGRR.
#pragma once

#include "Actions/CAct.h"

class ACT_EXTSETTEXTCOLOR : public CAct {
public:
    void execute(CRun* rhPtr) override;
    bool specialise() override;
};
