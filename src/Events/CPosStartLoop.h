// A start-loop action whose loop name is a constant, noted while a frame's
// lines are assembled.
#pragma once

#include <string>

class CParamExpression;

class CPosStartLoop {
public:
    std::u16string m_name;
    CParamExpression* m_expPtr = nullptr;
};
