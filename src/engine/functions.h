// Built-in functions: the registry of every function name in its order, the call from the value
// evaluator, the typed arguments a handler reads, and how a handler fails.
#pragma once
#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/arguments.h"
#include "engine/evaluate.h"
#include "engine/registry.h"

namespace vesko {

// What a handler receives and hands back. The value of the call is Result when the handler
// returns, or what it had stored in Result before it failed.
struct FunctionCall {
  QString Result;
  QString Arguments;  // bound: one piece per particle joined with ",", or as written
  QString Name;       // the name the script used
  // Result = FormatNumber(value). A whole number also reaches the caller's arithmetic as the
  // number, so its text is not read back.
  void SetResultNumber(double value);
  // The number SetResultNumber wrote, valid while Result still shares the storage of
  // ResultNumberText (the handler may have replaced Result since).
  double ResultNumber = 0;
  QString ResultNumberText;
};

// A handler ends early by throwing this (FailFunction, FailOverflow); the call then yields the
// result stored so far, and an overflow is reported as message 90.
struct FunctionFailure : std::exception {
  bool Overflow = false;
};
[[noreturn]] void FailFunction();
[[noreturn]] void FailOverflow();

// Whole numbers of a handler's own arithmetic: rounded to even, overflow fails the handler.
int32_t ToWhole32(double value);
int16_t ToWhole16(double value);

// The argument text cut at top-level commas ("、" and "，" too; only balanced （） and 「」
// protect), optionally evaluated. Reading a piece as a number that is not numeric or does not
// fit gives the default, silently.
class ArgumentList {
 public:
  ArgumentList(const QString& text, bool evaluate);
  int Count() const { return static_cast<int>(pieces_.size()); }
  QString Text(int i) const;
  int16_t Int16(int i, int16_t otherwise = 0) const;
  int32_t Int32(int i, int32_t otherwise = 0) const;
  double Double(int i, double otherwise = 0) const;

 private:
  // A piece's number when its evaluation computed it (then it need not be read from the text).
  bool KnownNumber(int i, double& number) const;
  ArgumentTexts pieces_;
  ArgumentNumbers numbers_;  // evaluated pieces: known, number
};

struct FunctionBinding {
  const char16_t* Name;
  FunctionHandler Handler;
};

KeyedCollection& FunctionRegistry();
// Fills the registry in table order (once), every function answering that it is not available
// until its module binds a handler.
void BuildFunctionRegistry();
// Attaches handlers by function name (every entry of a row shares its handler).
void BindFunctions(std::span<const FunctionBinding> bindings);
// For the registration check: names still unbound, and names bound that the table lacks.
QStringList UnboundFunctions();
QStringList UnknownFunctionBindings();

// The evaluator's call: false when no function (nor answer constant of table 205) has the name.
bool CallFunction(const QString& name, const QString& arguments, QString& value);
// The same for a call site that keeps the entry and the bound argument text in `site`.
struct FunctionCallSite;
bool CallFunctionAt(std::shared_ptr<const FunctionCallSite>& site, const QString& name, const QString& arguments,
                    Evaluated& value);

}  // namespace vesko
