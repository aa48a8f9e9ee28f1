// Value evaluation. The rules are tried in a fixed order: number, empty, "＆" concatenation,
// embedded ［］ values, 「」 literal, arithmetic, call or element form, plain name; a name that
// is no variable goes to the functions, the properties and the user functions in turn.
#include "engine/evaluate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/calculate.h"
#include "engine/errors.h"
#include "engine/object_host.h"
#include "engine/procedures.h"
#include "engine/record_plan.h"
#include "engine/variables.h"

namespace vesko {
namespace {
enum class Rule : uint8_t { Empty, Numeric, Concat, Embedded, Literal, Arithmetic, Group, Element, Name };
}  // namespace

// What a value text is, worked out from the text alone. The mutable members keep what its first
// evaluations found out (the parts' forms, the compiled arithmetic, the variable a name is, the
// function or procedure a call reaches); each is checked or replaced, never trusted blindly.
struct ValueForm {
  Rule Kind = Rule::Empty;
  QString Text;   // the trimmed text; for numbers the value text
  QString Left;   // concatenation: left side; literal and group: the inside; element: the name
  QString Right;  // concatenation: right side; element: the argument text
  QString Folded; // element and name: the folded name
  double Number = 0;
  // element and name: whether the name has an "の", without which it is no object's property
  bool MayBeProperty = false;

  mutable ParsedValue LeftForm, RightForm;                // concatenation and group
  mutable std::shared_ptr<const CompiledExpression> Compiled;  // arithmetic
  mutable VariableLookup Variable;                         // element and name
  mutable std::shared_ptr<const FunctionCallSite> FunctionSite;
  mutable std::shared_ptr<const ProcedureCallSite> ProcedureSite;
};

namespace {

using Form = ParsedValue;

struct QStringHash {
  size_t operator()(const QString& s) const noexcept { return qHash(s); }
};

std::unordered_map<QString, Form, QStringHash>& FormCache() {
  static std::unordered_map<QString, Form, QStringHash> cache;
  return cache;
}
constexpr size_t kCacheLimit = 100000;
constexpr qsizetype kLongestCachedText = 1024;

bool EnclosedIn(const QString& t, QChar open, QChar close) {
  return t.size() >= 2 && t.front() == open && t.back() == close;
}

// An operator character before the last one, outside balanced 「」 and （）.
bool HasOperatorOutside(const QString& t) {
  static const QString operators = QStringLiteral("＋－＊×／÷＾％￥+-*/^%\\");
  const bool quotes = t.contains(u'「') && t.count(u'「') == t.count(u'」');
  const bool parens = t.contains(u'（') && t.count(u'（') == t.count(u'）');
  int quoteDepth = 0, parenDepth = 0;
  for (qsizetype i = 0; i + 1 < t.size(); ++i) {
    const QChar c = t[i];
    if (quotes && c == u'「') ++quoteDepth;
    else if (quotes && c == u'」') --quoteDepth;
    else if (parens && c == u'（') ++parenDepth;
    else if (parens && c == u'）') --parenDepth;
    else if (quoteDepth == 0 && parenDepth == 0 && operators.contains(c)) return true;
  }
  return false;
}

bool IsDigitLike(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９'); }

// ⟦（（（x）））⟧ evaluates the inside of each pair in turn. When nothing in the text could make a
// layer anything but another group (no "＆", "［", "「" or operator anywhere), the layers come off
// here at once: deep parentheses cost one pass, not one evaluation and one scan per layer.
QString InsideOfGroups(const QString& t) {
  static const QString stoppers = QStringLiteral("＆［「＋－＊×／÷＾％￥+-*/^%\\");
  qsizetype a = 1, b = t.size() - 1;  // the inside of the outer pair is [a, b)
  const bool plain = std::none_of(t.begin(), t.end(), [](QChar c) { return stoppers.contains(c); });
  if (plain) {
    // The first "（" (or, when there is none, the first "(") must open the layer.
    const QChar opening = t.contains(u'（') ? u'（' : u'(';
    // A layer whose second character is a digit may be a number in parentheses: it stops here.
    while (b - a >= 2 && t[a] == opening && (t[b - 1] == u'）' || t[b - 1] == u')') && !IsDigitLike(t[a + 1])) {
      ++a;
      --b;
    }
  }
  return t.mid(a, b - a);
}

ValueForm Analyse(const QString& text) {
  ValueForm f;
  if (IsNumeric(text)) {
    f.Kind = Rule::Numeric;
    f.Text = EnclosedIn(text, u'(', u')') || EnclosedIn(text, u'（', u'）') ? text.mid(1, text.size() - 2) : text;
    f.Number = NumericValue(f.Text);
    return f;
  }
  const QString t = TrimBlanks(text);
  f.Text = t;
  if (t.isEmpty()) return f;

  if (const qsizetype amp = t.indexOf(u'＆');
      amp >= 0 && !IsInsideBrackets(t, static_cast<int>(amp) + 1, QStringLiteral("（(「"), QStringLiteral("）)」"))) {
    f.Kind = Rule::Concat;
    f.Left = t.left(amp);
    f.Right = t.mid(amp + 1);
    return f;
  }
  const bool quoted = EnclosedIn(t, u'「', u'」');
  if (const qsizetype open = t.indexOf(u'［');
      open >= 0 && (quoted || !IsInsideBrackets(t, static_cast<int>(open) + 1, QStringLiteral("（("),
                                                QStringLiteral("）)")))) {
    f.Kind = Rule::Embedded;
    return f;
  }
  if (quoted) {
    f.Kind = Rule::Literal;
    f.Left = t.mid(1, t.size() - 2);
    return f;
  }
  if (HasOperatorOutside(t)) {
    f.Kind = Rule::Arithmetic;
    return f;
  }
  if (t.back() == u'）' || t.back() == u')') {
    qsizetype p = t.indexOf(u'（');
    if (p < 0) p = t.indexOf(u'(');
    if (p == 0) {
      f.Kind = Rule::Group;
      f.Left = InsideOfGroups(t);
      return f;
    }
    if (p > 0) {
      f.Kind = Rule::Element;
      f.Left = t.left(p);
      f.Right = t.mid(p + 1, t.size() - p - 2);
      f.Folded = FoldKey(f.Left);
      f.MayBeProperty = f.Left.contains(u'の');
      return f;
    }
    // A closing bracket without an opening one: an ordinary word.
  }
  f.Kind = Rule::Name;
  f.Folded = FoldKey(t);
  f.MayBeProperty = t.contains(u'の');
  return f;
}

// Value texts are mostly handed over in the same storage pass after pass (a record's operand, a
// call site's bound arguments): the last ones are kept by their storage, which the kept copy
// holds alive and unchanged, and found again without hashing the text.
struct RecentForm {
  QString Text;
  Form Parsed;
};
std::array<RecentForm, 256>& RecentForms() {
  static std::array<RecentForm, 256> recent;
  return recent;
}

Form FormOf(const QString& text) {
  if (text.size() > kLongestCachedText) return std::make_shared<const ValueForm>(Analyse(text));
  RecentForm& slot = RecentForms()[(reinterpret_cast<uintptr_t>(text.constData()) >> 4) & 255];
  if (slot.Parsed && !text.isNull() && slot.Text.constData() == text.constData() && slot.Text.size() == text.size())
    return slot.Parsed;
  auto& cache = FormCache();
  Form form;
  if (auto it = cache.find(text); it != cache.end()) {
    form = it->second;
  } else {
    form = std::make_shared<const ValueForm>(Analyse(text));
    if (cache.size() < kCacheLimit) cache.emplace(text, form);
  }
  if (text.data_ptr().isMutable()) slot = {text, form};  // not storage the copy cannot hold
  return form;
}

Evaluated TextOnly(QString text) { return Evaluated{std::move(text), 0, false}; }

// Whole numbers below 10^15 are written exactly, so their text reads back as the same number.
bool ExactWhole(double x) { return x == std::trunc(x) && std::fabs(x) < 1e15; }

Evaluated Computed(double x) { return Evaluated{FormatNumber(x), x, ExactWhole(x)}; }

Evaluated FromVariable(xxCmdData& v) {
  Evaluated e{VariableText(v), 0, false};
  if (v.NumberState == 1) {
    e.Number = v.Number;
    e.NumberKnown = true;
  }
  return e;
}

// Rules 9 to 12: a name (with an argument text) that is no variable. The form's call sites keep
// which function or procedure the name reaches and how its arguments bind.
Evaluated EvaluateNamed(const ValueForm& form, const QString& text, const QString& name, const QString& arguments) {
  const EvaluationHooks& hooks = EvalHooks();
  QString value;
  if (hooks.CallFunctionAt) {
    Evaluated returned;
    if (hooks.CallFunctionAt(form.FunctionSite, name, arguments, returned)) return returned;
  } else if (hooks.CallFunction && hooks.CallFunction(name, arguments, value)) {
    return TextOnly(value);
  }
  if (form.MayBeProperty && Host().GetProperty(name, arguments, value)) return TextOnly(value);
  if (hooks.CallUserFunctionAt) {
    Evaluated returned;
    if (hooks.CallUserFunctionAt(form.ProcedureSite, name, arguments, returned)) return returned;
  } else if (hooks.CallUserFunction && hooks.CallUserFunction(name, arguments, value)) {
    return TextOnly(value);
  }
  if (!text.isEmpty() && !arguments.isEmpty()) ShowError(Message::NoSuchFunction, Icon::Information, text);
  return TextOnly(text);
}

// A part's form, parsed on first use and kept in `slot`; a copy, so the caller holds it.
Form PartForm(ParsedValue& slot, const QString& text) {
  if (!slot) slot = FormOf(text);
  return slot;
}

double RunArithmetic(const ValueForm& f) {
  if (!f.Compiled) f.Compiled = CompileExpression(f.Text);
  const std::shared_ptr<const CompiledExpression> compiled = f.Compiled;
  return RunExpression(*compiled);
}

// ［…］ parts replaced by their values; a part whose value is its own text disappears. The search
// goes on after each inserted value, so the result is built in one pass over the text.
QString ReplaceEmbedded(const QString& t) {
  QString s;
  qsizetype done = 0;  // t is copied up to here
  for (;;) {
    const qsizetype open = t.indexOf(u'［', done);
    if (open < 0) break;
    const qsizetype close = t.indexOf(u'］', open + 1);
    if (close < 0) break;
    const QString inside = t.mid(open + 1, close - open - 1);
    QString value = EvaluateValue(inside);
    if (value == inside) value.clear();
    s += QStringView(t).mid(done, open - done);
    s += value;
    done = close + 1;
  }
  s += QStringView(t).mid(done);
  if (EnclosedIn(t, u'「', u'」')) return s.mid(1, s.size() - 2);
  return s;
}

// The brackets that protect a "＆" from splitting, counted from some point of a text to its end.
struct PairCounts {
  static constexpr char16_t kChars[6] = {u'（', u'）', u'(', u')', u'「', u'」'};
  std::array<qsizetype, 6> Count{};
  void Add(QChar c) {
    for (size_t k = 0; k < Count.size(); ++k)
      if (c == kChars[k]) ++Count[k];
  }
};

// ⟦a＆b＆c …⟧: the text after the first "＆" splits again at its own first "＆" (unless that one
// is inside a pair, counted within that text alone), and so on. The pieces are evaluated in a
// loop, left to right, with the pair counts of every remaining text taken from one pass: a
// long chain neither nests one evaluation per "＆" nor rescans its rest at each.
Evaluated EvaluateConcat(const ValueForm& f) {
  Evaluated result = EvaluateFull(f.Left);
  result.NumberKnown = false;
  const QString& rest = f.Right;
  PairCounts total, seen;  // over all of rest; over rest before `start`
  for (QChar c : rest) total.Add(c);
  qsizetype start = 0;
  for (;;) {
    qsizetype first = start;
    while (first < rest.size() && rest[first] == u' ') ++first;
    const qsizetype amp = rest.indexOf(u'＆', first);
    // The last piece, or one that might read as a number (⟦＆H10⟧): evaluated as it stands.
    if (amp < 0 || (amp == first && rest.indexOf(u'＆', amp + 1) < 0)) {
      result.Text += EvaluateFull(rest.mid(start)).Text;
      return result;
    }
    PairCounts before = seen;  // counts up to the "＆"
    for (qsizetype i = start; i < amp; ++i) before.Add(rest[i]);
    bool inside = false;
    for (size_t k = 0; k < 6; k += 2) {
      const qsizetype opened = total.Count[k] - seen.Count[k], closed = total.Count[k + 1] - seen.Count[k + 1];
      if (opened > 0 && opened == closed &&
          before.Count[k] - seen.Count[k] != before.Count[k + 1] - seen.Count[k + 1])
        inside = true;
    }
    if (inside) {
      result.Text += EvaluateFull(rest.mid(start)).Text;
      return result;
    }
    result.Text += EvaluateFull(rest.mid(first, amp - first)).Text;
    before.Add(rest[amp]);
    seen = before;
    start = amp + 1;
  }
}

// Evaluation nests as deep as a value text does: groups, embedded values, arithmetic operands,
// built-in calls inside built-in calls, texts run as programs. Each level scans and copies what
// is left of the text, so a long text nested deep costs time and memory by the square of its
// length. Nesting within one procedure call stops at a fixed depth, or earlier once its levels
// hold too many characters together, and anywhere near the end of the machine stack. The
// innermost value is refused with the nesting report, once; until the outermost guarded value
// returns, every guarded value is then empty.
constexpr int kDeepestNesting = 500;
constexpr int kShallowNesting = 16;  // never refused for the characters it holds
constexpr qsizetype kHeldCharacters = qsizetype{4} << 20;
int g_nesting = 0;                 // guards alive
int g_segment = 0;                 // of those, the ones since the innermost procedure call began
int g_segmentProcedureDepth = 0;   // that procedure call's depth
qsizetype g_held = 0;              // characters of the texts the guards alive stand for
bool g_refused = false;

}  // namespace

NestedEvaluation::NestedEvaluation(qsizetype characters)
    : savedSegment_(g_segment), savedProcedureDepth_(g_segmentProcedureDepth), characters_(characters) {
  ++g_nesting;
  g_held += characters;
  // A procedure call starts a count of its own: recursion is the procedures' guard to stop.
  if (const int depth = ProcedureDepth(); depth != g_segmentProcedureDepth) {
    g_segment = 0;
    g_segmentProcedureDepth = depth;
  }
  ++g_segment;
  const bool tooDeep = g_segment > kDeepestNesting || (g_segment > kShallowNesting && g_held > kHeldCharacters);
  if (!g_refused && (tooDeep || StackNearlyFull())) {
    ReportDeepNesting();
    g_refused = true;
  }
  refused_ = g_refused;
}

NestedEvaluation::~NestedEvaluation() {
  g_held -= characters_;
  g_segment = savedSegment_;
  g_segmentProcedureDepth = savedProcedureDepth_;
  if (--g_nesting == 0) g_refused = false;
}

namespace {

Evaluated EvaluateForm(const ValueForm& f);

Evaluated Evaluate(const ValueForm& f) {
  switch (f.Kind) {
    case Rule::Concat:
    case Rule::Embedded:
    case Rule::Arithmetic:
    case Rule::Group: {
      const NestedEvaluation nested(f.Text.size());
      if (nested.Refused()) return {};
      return EvaluateForm(f);
    }
    default:
      // Names lead to variables, procedures and functions, which guard their own calls.
      return EvaluateForm(f);
  }
}

Evaluated EvaluateForm(const ValueForm& f) {
  switch (f.Kind) {
    case Rule::Empty:
      return {};
    case Rule::Numeric:
      return Evaluated{f.Text, f.Number, true};
    case Rule::Concat: {
      const Form rightForm = PartForm(f.RightForm, f.Right);
      // A chain of many "＆" is walked in a loop, not one nested evaluation per link.
      if (rightForm->Kind == Rule::Concat) return EvaluateConcat(f);
      const Form leftForm = PartForm(f.LeftForm, f.Left);
      Evaluated left = Evaluate(*leftForm);
      left.Text += Evaluate(*rightForm).Text;
      left.NumberKnown = false;
      return left;
    }
    case Rule::Embedded:
      return TextOnly(ReplaceEmbedded(f.Text));
    case Rule::Literal:
      return TextOnly(f.Left);
    case Rule::Arithmetic:
      return Computed(RunArithmetic(f));
    case Rule::Group: {
      const Form inside = PartForm(f.LeftForm, f.Left);
      return Evaluate(*inside);
    }
    case Rule::Element:
      if (xxCmdData* v = FindVariableCached(f.Folded, f.Variable)) return TextOnly(ReadElement(*v, f.Right));
      return EvaluateNamed(f, f.Text, f.Left, f.Right);
    case Rule::Name: {
      if (xxCmdData* v = FindVariableCached(f.Folded, f.Variable)) return FromVariable(*v);
      QString value;
      if (EvalHooks().TableConstant && EvalHooks().TableConstant(f.Text, value)) return TextOnly(value);
      return EvaluateNamed(f, f.Text, f.Text, QString());
    }
  }
  return {};
}

}  // namespace

EvaluationHooks& EvalHooks() {
  static EvaluationHooks hooks;
  return hooks;
}

Evaluated EvaluateFull(const QString& text) {
  const Form form = FormOf(text);
  return Evaluate(*form);
}

QString EvaluateValue(const QString& text) { return EvaluateFull(text).Text; }

double EvaluateToNumber(const QString& text) {
  const Form form = FormOf(text);
  return EvaluateParsedToNumber(*form);
}

ParsedValue ParseValue(const QString& text) { return FormOf(text); }

Evaluated EvaluateParsed(const ValueForm& form) { return Evaluate(form); }

Evaluated EvaluateParsedLazy(const ValueForm& form) {
  if (form.Kind == Rule::Arithmetic) {
    const NestedEvaluation nested(form.Text.size());
    if (nested.Refused()) return {};
    const double x = RunArithmetic(form);
    if (!ExactWhole(x)) return Computed(x);
    return Evaluated{QString(), x, true, true};
  }
  if (form.Kind == Rule::Name) {
    // A variable's pending number may be a fraction (a counter stepped from one): only a whole
    // one is handed on without its text.
    if (xxCmdData* v = FindVariableCached(form.Folded, form.Variable)) {
      if (v->NumberState == 3 && ExactWhole(v->Number)) return Evaluated{QString(), v->Number, true, true};
      return FromVariable(*v);
    }
  }
  return Evaluate(form);
}

void StoreParsed(xxCmdData& variable, const ValueForm& form) {
  if (form.Kind == Rule::Arithmetic) {
    const NestedEvaluation nested(form.Text.size());
    const double x = nested.Refused() ? 0 : RunArithmetic(form);
    if (nested.Refused()) AssignValue(variable, QString());
    else if (ExactWhole(x)) AssignNumber(variable, x);
    else AssignValue(variable, FormatNumber(x));
    return;
  }
  const Evaluated e = Evaluate(form);
  AssignValue(variable, e.Text);
  if (e.NumberKnown) {
    variable.Number = e.Number;
    variable.NumberState = 1;
  }
}

double EvaluateParsedToNumber(const ValueForm& form) {
  if (form.Kind == Rule::Numeric) return form.Number;
  if (form.Kind == Rule::Name) {
    if (xxCmdData* v = FindVariableCached(form.Folded, form.Variable)) {
      double n = 0;
      VariableNumber(*v, n);
      return n;
    }
  }
  const Evaluated e = Evaluate(form);
  if (e.NumberKnown) return e.Number;
  return NumericValue(e.Text);  // 0 when not numeric
}

void AssignEvaluated(const QString& name, const QString& valueText) {
  const Form form = FormOf(valueText);
  if (form->Kind == Rule::Concat) {
    // ⟦S は S＆…⟧ appends to S in place, unless evaluating the right side changed S.
    QString folded;
    const Form left = FormOf(form->Left);
    if (left->Kind == Rule::Name && PlainVariableKey(name, folded) && folded == left->Folded) {
      if (xxCmdData* v = FindVariableFolded(folded)) {
        QString before = VariableText(*v);
        const QString right = EvaluateFull(form->Right).Text;
        v = FindVariableFolded(folded);
        // A number stored meanwhile leaves the text storage as it was: it changed S too.
        if (v && v->NumberState != 3 && v->Value.constData() == before.constData() && v->Value.size() == before.size()) {
          before.clear();
          v->Value.append(right);
          v->Index.reset();
          v->NumberState = 0;
        } else {
          SetVariable(name, before + right);
        }
        return;
      }
    }
  }
  const Evaluated e = Evaluate(*form);
  if (e.NumberKnown) SetVariableNumber(name, e.Text, e.Number);
  else SetVariable(name, e.Text);
}

namespace {

// What an assignment statement needs again on every execution: the parsed value text and the
// folded name of a plain target, with the variable that name was found to be.
struct AssignPlan final : RecordPlan {
  Form Value;
  QString TargetKey;
  bool PlainTarget = false;
  VariableLookup Target;
};

}  // namespace

void AssignStatement(StatementRecord& record) {
  std::shared_ptr<RecordPlan> held = record.Plan;  // the record's plan may be replaced while the value runs
  auto* plan = PlanAs<AssignPlan>(held);
  if (!plan) {
    auto made = std::make_shared<AssignPlan>();
    made->Value = FormOf(record.Operand);
    made->PlainTarget = PlainVariableKey(record.Verb, made->TargetKey);
    plan = made.get();
    held = made;
    record.Plan = std::move(made);
  }
  if (!plan->PlainTarget || plan->Value->Kind == Rule::Concat) {
    AssignEvaluated(record.Verb, record.Operand);
    return;
  }
  if (plan->Value->Kind == Rule::Arithmetic) {
    // The result goes into the variable's own text without an intermediate text.
    const double x = RunArithmetic(*plan->Value);
    if (xxCmdData* v = FindVariableCached(plan->TargetKey, plan->Target)) {
      if (ExactWhole(x)) AssignNumber(*v, x);
      else AssignValue(*v, FormatNumber(x));
      return;
    }
    const Evaluated e = Computed(x);
    if (e.NumberKnown) SetVariableNumber(record.Verb, e.Text, e.Number);
    else SetVariable(record.Verb, e.Text);
    return;
  }
  const Evaluated e = Evaluate(*plan->Value);
  if (xxCmdData* v = FindVariableCached(plan->TargetKey, plan->Target)) {
    AssignValue(*v, e.Text);
    if (e.NumberKnown) {
      v->Number = e.Number;
      v->NumberState = 1;
    }
  } else if (e.NumberKnown) {
    SetVariableNumber(record.Verb, e.Text, e.Number);
  } else {
    SetVariable(record.Verb, e.Text);
  }
}

void ClearEvaluationCaches() {
  FormCache().clear();
  RecentForms().fill({});
  ClearCalcCache();
  ClearVariableCaches();
}

}  // namespace vesko
