// Arithmetic: "+ - * / ^ % \" (and their full-width forms) with the usual precedence, all
// left-associative, parentheses grouping. An expression text is tokenised and put in postfix
// order once per run; only its named operands are evaluated again.
#pragma once
#include <QString>
#include <memory>

namespace vesko {

// The value, rounded to 15 decimal places. An operation that fails (division by zero, overflow)
// is skipped: its left operand stands as its result.
double Calculate(const QString& expression);

// An expression in postfix form with its operands parsed, for a value text that keeps it.
struct CompiledExpression;
std::shared_ptr<const CompiledExpression> CompileExpression(const QString& expression);
double RunExpression(const CompiledExpression& compiled);

void ClearCalcCache();

}  // namespace vesko
