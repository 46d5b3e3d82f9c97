// The run's expression evaluator: an operator-precedence walk over a token
// list with a stack of result values and a stack of pending operators, the
// typed readings of its result, and the comparisons by comparison code. The
// run owns one; tokens reach it through the run they are handed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Expressions/CValue.h"

class CExp;
class CParamExpression;
class CRun;

class CExpressionEvaluator {
public:
    static constexpr int MAX_INTERMEDIATERESULTS = 128;

    // run is what every token evaluated here is handed.
    explicit CExpressionEvaluator(CRun* run);
    ~CExpressionEvaluator();
    CExpressionEvaluator(const CExpressionEvaluator&) = delete;
    CExpressionEvaluator& operator=(const CExpressionEvaluator&) = delete;

    // The stacks live from the run header's set-up to its release.
    void allocStacks();
    void freeStacks();

    // An evaluation starting at stack position b keeps its operands in slots
    // b + 1 upward and its pending operators in b upward; it ends back at b
    // with the result in b + 1. Tokens with arguments evaluate them as nested
    // evaluations.
    CValue& getExpression();
    // The walk of getExpression; with lowercase, every token is read
    // through evaluateAsLowercase.
    CValue& walkExpression(bool lowercase);
    int32_t get_ExpressionInt();
    double get_ExpressionDouble();
    const std::u16string& get_ExpressionString();
    CValue get_ExpressionAny();
    std::u16string get_ExpressionStringLowercase();
    int32_t get_EventExpressionInt(CParamExpression* param);
    double get_EventExpressionDouble(CParamExpression* param);
    std::u16string get_EventExpressionString(CParamExpression* param);
    CValue get_EventExpressionAny(CParamExpression* param);
    std::u16string get_EventExpressionStringLowercase(CParamExpression* param);
    void evaluateAsLowercase(CExp* token);
    CValue& getCurrentResult();
    CValue& getPreviousResult();
    CValue& getNextResult();
    // Comparison codes: 0 equal, 1 different, 2 lower or equal, 3 lower,
    // 4 greater or equal, 5 greater; any other code compares false.
    static bool compareTo(CValue& value, CValue& other, int comparaison);
    static bool compareToInt(const CValue& value, int32_t other, int comparaison);
    static bool compareToDouble(const CValue& value, double other, int comparaison);
    static bool compareTer(int a, int b, int comparaison);

    std::vector<CValue> rh4Results;
    std::vector<CExp*> rh4Operators;
    std::unique_ptr<CExp> rh4OpeNull;
    int rh4PosPile = 0;
    const std::vector<std::unique_ptr<CExp>>* rh4Tokens = nullptr;
    int rh4CurToken = 0;
    bool bOperande = false;

private:
    CRun* rhPtr;
};
