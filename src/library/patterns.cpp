// Pattern matching: replacing the first match (letter case ignored), listing every match (letter
// case ignored), and the groups of the first match (letter case significant). A pattern that does
// not compile, or a match that runs into the engine's limits, is reported as message 38.
#include <vector>

#include "base/regex.h"
#include "base/text_routines.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/functions.h"
#include "engine/particles.h"
#include "engine/registry.h"

namespace vesko {
namespace {

void ReportPatternFailure(const RegexFailure& failure) { ShowError(Message::BadPattern, Icon::Error, QString::number(failure.Number)); }

// Every match, letter case ignored; none (after a report) when the pattern fails.
std::vector<RegexMatch> RegexMatches(const QString& text, const QString& pattern) {
  Regex regex(pattern, RegexFlag::IgnoreCase);
  std::vector<RegexMatch> matches;
  if (regex.IsValid()) matches = regex.SearchAll(text);
  if (regex.Failure().Failed()) {
    ReportPatternFailure(regex.Failure());
    matches.clear();
  }
  return matches;
}

// Arguments in row order: text, pattern, replacement.
void FnPatternReplace(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const QString text = args.Text(0);
  Regex regex(args.Text(1), RegexFlag::IgnoreCase);
  const QString replaced = regex.Replace(text, args.Text(2), false);
  if (regex.Failure().Failed()) {
    ReportPatternFailure(regex.Failure());
    return;
  }
  call.Result = replaced;
}

constexpr FunctionBinding kBindings[] = {
    {u"パターン置き換え", FnPatternReplace},
    {u"パターン置換", FnPatternReplace},
};

// The text of a command's "から" argument.
QString SourceText(StatementRecord& record) { return EvaluateValue(BoundExtras(record, {u"から"})[0]); }

}  // namespace


// ⟦「a1b22」から「[0-9]+」をパターン検索⟧: every match as a list in "それ".
void CmdPatternSearch(StatementRecord& record, ExecContext&) {
  const QString text = SourceText(record);
  const QString pattern = EvaluateValue(record.Operand);
  QString list;
  bool first = true;
  for (const RegexMatch& match : RegexMatches(text, pattern)) {
    if (!first) list += u',';
    list += EscapeListItem(match.Text);
    first = false;
  }
  State().ResponseValue = list;
}

// ⟦「2003/05/12」から「(\d+)/(\d+)/(\d+)」をパターンサブマッチ⟧: the groups of the first match.
void CmdPatternSubmatch(StatementRecord& record, ExecContext&) {
  State().ResponseValue.clear();
  const QString text = SourceText(record);
  const QString pattern = EvaluateValue(record.Operand);
  Regex regex(pattern);
  RegexMatch match;
  if (!regex.Search(text, match)) {
    const RegexFailure& failure = regex.Failure();
    if (failure.Failed())
      ShowError(Message::BadPattern, Icon::Error, QString::number(failure.Number) + u':' + failure.Description);
    return;
  }
  QString list;
  for (size_t g = 0; g < match.Groups.size(); ++g) {
    if (g) list += u',';
    list += EscapeListItem(match.Groups[g].Text);
  }
  State().ResponseValue = list;
}

namespace {
const CommandBinding kCommands[] = {
    {u"パターン検索", CmdPatternSearch},
    {u"パターンサブマッチ", CmdPatternSubmatch},
};
}  // namespace

void BindPatterns() {
  BindFunctions(kBindings);
  BindCommands(kCommands);
}

}  // namespace vesko
