// General functions: 応答, 改行, タブ, 判別, 質問, 入力, and the dictionary functions.
#include "base/constant_tables.h"
#include "base/dictionary.h"
#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/conditions.h"
#include "engine/engine_state.h"
#include "engine/evaluate.h"
#include "engine/functions.h"
#include "platform/prompts.h"

namespace vesko {
namespace {

void FnResponse(FunctionCall& call) { call.Result = State().ResponseValue; }
void FnNewLine(FunctionCall& call) { call.Result = QStringLiteral("\r\n"); }
void FnTab(FunctionCall& call) { call.Result = QStringLiteral("\t"); }

// The title of a question or input box: the third argument, or the program's title.
QString BoxTitle(const QString& given) {
  const QString title = EvaluateValue(given);
  return title.isEmpty() ? State().AppTitle : title;
}

void FnAsk(FunctionCall& call) {
  const ArgumentList args(call.Arguments, false);
  const QString prompt = EvaluateValue(args.Text(0));
  // Style names ("はいといいえ＋警告") read as the numbers of the message-box style table.
  const int style = static_cast<int>(LeadingNumber(EvaluateWithTable(201, args.Text(1))));
  call.Result = QString::number(CurrentPrompts().MessageBox(prompt, BoxTitle(args.Text(2)), style, false));
}

void FnInput(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const QString title = args.Text(2).isEmpty() ? State().AppTitle : args.Text(2);
  call.Result = CurrentPrompts().InputBox(args.Text(0), title, args.Text(1)).value_or(QString());
}

void FnChoose(FunctionCall& call) {
  const ArgumentList args(call.Arguments, false);
  const QString whenTrue = EvaluateValue(args.Text(1));
  const QString whenFalse = EvaluateValue(args.Text(2));
  call.Result = EvaluateConditionList(args.Text(0), ConditionMode::Equal, false) ? whenTrue : whenFalse;
}

void FnDictionary(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  call.Result = DictGet(args.Text(0), args.Text(1));
}

// The keys in line order: the text before each line's first "=" (empty for a line without one).
void FnDictionaryKeys(FunctionCall& call) {
  const QString dictionary = EvaluateValue(call.Arguments);
  QStringList keys;
  for (const QString& line : dictionary.split(QStringLiteral("\r\n"))) {
    const qsizetype eq = line.indexOf(u'=');
    keys << (eq < 0 ? QString() : line.left(eq));
  }
  call.Result = JoinList(keys, QStringLiteral(","));
}

constexpr FunctionBinding kBindings[] = {
    {u"応答", FnResponse}, {u"それ", FnResponse}, {u"改行", FnNewLine}, {u"エンター", FnNewLine},
    {u"タブ", FnTab},      {u"辞書", FnDictionary},   {u"質問", FnAsk},
    {u"入力", FnInput},    {u"判別", FnChoose},       {u"辞書一覧", FnDictionaryKeys},
};

}  // namespace

void BindGeneralFunctions() { BindFunctions(kBindings); }

}  // namespace vesko
