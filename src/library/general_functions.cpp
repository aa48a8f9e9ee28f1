// General functions: 応答, 改行, タブ, 判別, 質問, 入力, and the dictionary functions.
#include "engine/engine_state.h"
#include "library/dictionary.h"
#include "library/functions.h"

namespace vesko {
namespace {

void FnResponse(FunctionCall& call) { call.Result = State().ResponseValue; }
void FnNewLine(FunctionCall& call) { call.Result = QStringLiteral("\r\n"); }
void FnTab(FunctionCall& call) { call.Result = QStringLiteral("\t"); }

void FnDictionary(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  call.Result = DictGet(args.Text(0), args.Text(1));
}

constexpr FunctionBinding kBindings[] = {
    {u"応答", FnResponse}, {u"それ", FnResponse}, {u"改行", FnNewLine}, {u"エンター", FnNewLine},
    {u"タブ", FnTab},      {u"辞書", FnDictionary},
};

}  // namespace

void BindGeneralFunctions() { BindFunctions(kBindings); }

}  // namespace vesko
