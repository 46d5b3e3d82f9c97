// The typed parameter accessors that the condition and action bridges offer
// an extension, by parameter index. One set for both bridges.
#pragma once

#include <cstdint>
#include <string>

class CEvent;
class CParam;
class CRun;
class CValue;

namespace extparams {

// Parameter i, or null past the parameters.
CParam* at(const CEvent& event, int i);
int32_t expressionInt(CRun* rh, const CEvent& event, int i);
std::u16string expressionString(CRun* rh, const CEvent& event, int i);
CValue expressionAny(CRun* rh, const CEvent& event, int i);
// An int expression, or the number a parameter of the given code holds.
int32_t time(CRun* rh, const CEvent& event, int i);
int32_t animation(CRun* rh, const CEvent& event, int i);
int32_t newDirection(CRun* rh, const CEvent& event, int i);
// A colour parameter as stored; an expression with red and blue swapped.
int32_t colour(CRun* rh, const CEvent& event, int i);
// The 16-bit value of a short parameter; 0 for another kind.
int shortValue(const CEvent& event, int i);
int key(const CEvent& event, int i);

}  // namespace extparams
