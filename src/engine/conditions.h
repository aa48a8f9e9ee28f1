// Conditions: a comparison of two values or a test of one value, as written after "もし" and in
// "判別": ⟦Aが　10⟧, ⟦A＞＝10⟧, ⟦名前が　"数字"⟧, ⟦点が　0 から 100⟧, ⟦［Aが　1］［Bが　2］⟧.
//
// The text is cut once at a full-width operator or at a particle form ("は、", "は ", "が ",
// "が、"); what the right side is (a value, a range, two alternatives, a type test, a pattern)
// is worked out once per distinct text and kept, so a condition in a loop only evaluates its
// operands again. Both sides are values (EvaluateValue); no condition changes a variable.
#pragma once
#include <QString>
#include <memory>

namespace vesko {

// How the two sides compare. The comparison words before "なら" give 2 to 5; 6 and 7 come from
// the right side itself (" から ", " または ").
namespace ConditionMode {
constexpr int Equal = 0;  // also "let the text choose", when handed to EvaluateCondition
constexpr int NotEqual = 1;
constexpr int Greater = 2;         // "より上"
constexpr int Less = 3;            // "より下"
constexpr int GreaterOrEqual = 4;  // "以上"
constexpr int LessOrEqual = 5;     // "以下"
constexpr int Range = 6;
constexpr int Either = 7;
}  // namespace ConditionMode

// Mode 0 lets an operator in the text choose the comparison; 1 to 5 impose it. A text that
// cannot be cut reports message 3 and is false; a pattern that does not compile reports 38.
bool EvaluateCondition(int mode, const QString& text);

// ⟦［Aが　1］［Bが　2］⟧: each bracketed part is a condition. Without `any` every part must
// hold (evaluation stops at the first that does not); with `any` every part is evaluated and
// one must hold. A text without a bracketed part is one condition.
bool EvaluateConditionList(const QString& text, int mode, bool any);

// A condition list cut once, each part with its parsed sides, for a statement that evaluates it
// on every pass; EvaluatePreparedConditions then does what EvaluateConditionList does.
struct PreparedConditions;
std::shared_ptr<const PreparedConditions> PrepareConditionList(const QString& text, int mode, bool any);
bool EvaluatePreparedConditions(const PreparedConditions& prepared);

}  // namespace vesko
