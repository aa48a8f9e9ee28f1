// Arithmetic on value texts.
#include "engine/calculate.h"

#include <QVarLengthArray>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/number_text.h"
#include "engine/evaluate.h"

namespace vesko {
namespace {

enum Code : int { kOperand = 0, kAdd = 1, kSub, kMul, kDiv, kPow, kMod, kIntDiv, kNumber = -1 };

struct Token {
  ParsedValue Operand;  // named operands only
  double Number = 0;
  int Code = kOperand;
  bool SelfReference = false;  // the operand is the whole expression again
};

struct QStringHash {
  size_t operator()(const QString& s) const noexcept { return qHash(s); }
};

}  // namespace

struct CompiledExpression {
  std::vector<Token> Tokens;
};

namespace {

using Postfix = std::shared_ptr<const CompiledExpression>;

// Postfix forms by expression text. Held by shared pointer: evaluating an operand may run a
// script procedure that starts a run and empties the cache.
std::unordered_map<QString, Postfix, QStringHash>& CalcCache() {
  static std::unordered_map<QString, Postfix, QStringHash> cache;
  return cache;
}
constexpr size_t kCacheLimit = 50000;

// Stands for a blank inside an operand (a call's arguments or a quoted text) while the
// expression is cut at blanks.
constexpr char16_t kKeptBlank = 0xE000;

bool IsOperatorChar(QChar c) {
  switch (c.unicode()) {
    case u'+': case u'-': case u'*': case u'/': case u'^': case u'%': case u'(': case u')': case u'\\':
      return true;
    default:
      return false;
  }
}

int Precedence(const QString& token) {
  if (token.size() != 1) return 4;
  switch (token[0].unicode()) {
    case u'+': case u'-': return 1;
    case u'*': case u'/': case u'\\': case u'%': return 2;
    case u'^': return 3;
    default: return 4;
  }
}

QString Normalize(const QString& expression) {
  QString s = expression;
  for (QChar& c : s) {
    switch (c.unicode()) {
      case u'＋': c = u'+'; break;
      case u'－': c = u'-'; break;
      case u'＊': case u'×': c = u'*'; break;
      case u'／': case u'÷': c = u'/'; break;
      case u'＾': c = u'^'; break;
      case u'（': c = u'('; break;
      case u'）': c = u')'; break;
      case u'￥': c = u'\\'; break;
      case u'％': c = u'%'; break;
      default: break;
    }
  }
  return s;
}

QStringList Tokenize(const QString& expression) {
  const QString s = Normalize(expression);
  QString out;
  out.reserve(s.size() * 2);
  int nesting = 0, quotes = 0;
  bool started = false;  // a non-blank character was seen
  auto separate = [&](QStringView token) {
    if (!out.isEmpty() && !out.endsWith(u' ')) out += u' ';
    out += token;
    out += u' ';
  };
  for (QChar c : s) {
    if (c == u'「') ++quotes;
    else if (c == u'」' && quotes > 0) --quotes;
    if (!IsOperatorChar(c) || quotes > 0) {
      out += (c == u' ' && (nesting > 0 || quotes > 0)) ? QChar(kKeptBlank) : c;
      if (c != u' ') started = true;
      continue;
    }
    if (c == u'-' && (!started || out.endsWith(u"( "))) {
      separate(u"-1 *");
      started = true;
      continue;
    }
    started = true;
    if (c == u'(' && !out.isEmpty() && out.back() != u' ') {
      out += u'（';
      ++nesting;
    } else if (c == u')' && nesting > 0) {
      out += u'）';
      --nesting;
    } else if (nesting > 0) {
      out += c;
    } else {
      separate(QStringView(&c, 1));
    }
  }
  QStringList tokens = out.split(u' ', Qt::SkipEmptyParts);
  for (QString& t : tokens) t.replace(QChar(kKeptBlank), u' ');
  return tokens;
}

// Postfix order: each token moves the earlier tokens of at least its precedence (back to the
// nearest "(") to the output; ")" moves everything back to its "(" and drops both.
QStringList ToPostfix(const QStringList& tokens) {
  QStringList output, pending;
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    const QString& t = tokens[i];
    if (i > 0 && t == u")") {
      while (!pending.isEmpty()) {
        QString last = pending.takeLast();
        if (last == u"(") break;
        output << last;
      }
      continue;
    }
    if (i > 0) {
      const int own = Precedence(t);
      for (qsizetype j = pending.size() - 1; j >= 0; --j) {
        if (pending[j] == u"(") break;
        if (Precedence(pending[j]) >= own) {
          output << pending[j];
          pending.removeAt(j);
        }
      }
    }
    pending << t;
  }
  while (!pending.isEmpty()) {
    QString last = pending.takeLast();
    if (last != u"(" && last != u")") output << last;
  }
  return output;
}

std::vector<Token> Compile(const QString& expression) {
  std::vector<Token> compiled;
  for (const QString& t : ToPostfix(Tokenize(expression))) {
    Token token;
    static const QString ops = QStringLiteral("+-*/^%\\");
    const qsizetype op = t.size() == 1 ? ops.indexOf(t[0]) : -1;
    if (op >= 0) {
      token.Code = static_cast<int>(op) + 1;
    } else if (IsNumeric(t)) {
      token.Code = kNumber;
      token.Number = NumericValue(t);
    } else if (t == expression) {
      token.SelfReference = true;
    } else {
      token.Operand = ParseValue(t);
    }
    compiled.push_back(std::move(token));
  }
  return compiled;
}

// False when the operation fails; the caller then keeps the left operand.
bool Apply(int code, double a, double b, double& result) {
  switch (code) {
    case kAdd: result = a + b; break;
    case kSub: result = a - b; break;
    case kMul: result = a * b; break;
    case kDiv:
      if (b == 0) return false;
      result = a / b;
      break;
    case kPow: result = std::pow(a, b); break;
    case kMod:
    case kIntDiv: {
      const double x = std::nearbyint(a), y = std::nearbyint(b);
      if (!(x >= -2147483648.0 && x <= 2147483647.0 && y >= -2147483648.0 && y <= 2147483647.0)) return false;
      const auto ix = static_cast<int64_t>(x), iy = static_cast<int64_t>(y);
      if (iy == 0) return false;
      const int64_t r = code == kMod ? ix % iy : ix / iy;
      if (r > 2147483647) return false;
      result = static_cast<double>(r);
      break;
    }
    default: return false;
  }
  return std::isfinite(result);
}

double RoundTo15Places(double x) {
  const double scaled = x * 1e15;
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9007199254740992.0) return x;
  return std::nearbyint(scaled) / 1e15;
}

double Run(const std::vector<Token>& postfix) {
  QVarLengthArray<double, 32> stack;
  for (const Token& t : postfix) {
    if (t.Code == kNumber) {
      stack.append(t.Number);
    } else if (t.Code == kOperand) {
      // An operand that is the whole expression again (⟦a（+1⟧ with its bracket left open) would
      // compute itself without end: it counts as a text that is no number.
      stack.append(t.SelfReference ? 0.0 : EvaluateParsedToNumber(*t.Operand));
    } else if (stack.size() >= 2) {
      const double b = stack.back();
      stack.pop_back();
      double& a = stack.back();
      double r;
      if (Apply(t.Code, a, b, r)) a = r;
    }
  }
  return stack.isEmpty() ? 0.0 : RoundTo15Places(stack.front());
}

}  // namespace

double Calculate(const QString& expression) {
  auto& cache = CalcCache();
  Postfix postfix;
  if (auto it = cache.find(expression); it != cache.end()) {
    postfix = it->second;
  } else {
    postfix = CompileExpression(expression);
    if (cache.size() < kCacheLimit) cache.emplace(expression, postfix);
  }
  return Run(postfix->Tokens);
}

std::shared_ptr<const CompiledExpression> CompileExpression(const QString& expression) {
  auto compiled = std::make_shared<CompiledExpression>();
  compiled->Tokens = Compile(expression);
  return compiled;
}

double RunExpression(const CompiledExpression& compiled) { return Run(compiled.Tokens); }

void ClearCalcCache() { CalcCache().clear(); }

}  // namespace vesko
