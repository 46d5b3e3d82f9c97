// The end token (code 0): ends an expression; the evaluator's null operator
// at the bottom of every level of its operator stack is one too.
#pragma once

#include "Expressions/CExp.h"

class EXP_END : public CExp {};
