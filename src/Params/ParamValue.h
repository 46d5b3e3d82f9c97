// The values that conditions and actions read from their parameters where a
// place takes one of two forms: an expression (code 22) or a fixed
// parameter. The forms are checked when the record loads (the has*
// tests), so a class that passed them finds what it reads.
#pragma once

#include <cstddef>

class CEvent;
class CParam;
class CParamExpression;
class CRun;

namespace paramvalue {

// Parameter index of e, or null.
CParam* at(const CEvent& e, size_t index);
// The expression parameter at index (any expression code), or null.
CParamExpression* expression(const CEvent& e, size_t index);

// A time: an expression (code 22) evaluated as an int, or the milliseconds
// of a time parameter.
bool hasTime(const CEvent& e, size_t index);
int time(CRun* rhPtr, const CEvent& e, size_t index);

// A number: the value of a 16-bit parameter of code 10, otherwise an
// expression evaluated as an int.
bool hasShortOrExpression(const CEvent& e, size_t index);
int shortOrExpression(CRun* rhPtr, const CEvent& e, size_t index);

} // namespace paramvalue
