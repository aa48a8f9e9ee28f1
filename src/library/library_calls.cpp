// Calls into shared libraries: 宣言 (a second name for a command, or a library function declared
// as a "!" procedure) and 呼び出せ. A call passes one 64-bit machine word per argument through
// libffi with the platform's C calling convention and takes a 32-bit result. Every block handed
// to the callee (a cell, a text or byte buffer, a structure) is ours, larger than its contents
// where a callee may write into it, and read back before it is released.
#include <cstring>

#include "base/codec.h"
#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/arguments.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/particles.h"
#include "engine/procedures.h"
#include "engine/program_text.h"
#include "engine/protection.h"
#include "engine/registry.h"
#include "engine/variables.h"
#include "library/structures.h"
#include "platform/native_calls.h"

namespace vesko {
namespace {

// A callee may write into a text or byte buffer more than it was given (a name, a path);
// buffers are never smaller than this.
constexpr size_t kMinimumBuffer = 1024;

// A name that already is a command (built in, or declared before) cannot be declared.
bool IsCommand(const QString& name) {
  const xxCmdData* entry = CommandRegistry().Find(name);
  return entry && entry->Handler;
}

enum class ArgumentKind { Cell, Structure, Bytes, Number, Text };

// One argument of a call: what was passed and the memory the callee sees.
struct Argument {
  QString Name;
  ArgumentKind Kind = ArgumentKind::Number;
  int64_t Cell = 0;  // "*": room for a 64-bit store, read back as 32 bits
  QString Dictionary;
  std::unique_ptr<PackedStructure> Structure;
  std::vector<unsigned char> Buffer;  // "#" bytes, or a text with its terminating zero
  size_t ItemCount = 0;               // "#": the items of the list, as many are read back
  int32_t Number = 0;
  uint64_t Word = 0;
};

uint64_t WordOf(const void* address) { return reinterpret_cast<uintptr_t>(address); }

void Prepare(Argument& a, const QString& value) {
  const QChar sigil = a.Name.front();
  if (sigil == u'*') {
    a.Kind = ArgumentKind::Cell;
    a.Cell = ToInt32Wrapped(ToNumber(value));
    a.Word = WordOf(&a.Cell);
  } else if (sigil == u'@') {
    a.Kind = ArgumentKind::Structure;
    a.Dictionary = value;
    a.Structure = PackStructure(value);
    a.Word = a.Structure ? WordOf(a.Structure->Address()) : 0;
  } else if (sigil == u'#') {
    a.Kind = ArgumentKind::Bytes;
    const QStringList items = value.isEmpty() ? QStringList() : SplitNumberList(value);
    a.ItemCount = static_cast<size_t>(items.size());
    a.Buffer.assign(std::max(a.ItemCount, kMinimumBuffer), 0);
    for (size_t i = 0; i < a.ItemCount; ++i)
      a.Buffer[i] = static_cast<unsigned char>(ToInt32Wrapped(ToNumber(items[static_cast<qsizetype>(i)])));
    a.Word = WordOf(a.Buffer.data());
  } else if (IsNumeric(value)) {
    a.Kind = ArgumentKind::Number;
    a.Number = ToInt32Wrapped(NumericValue(value));
    a.Word = static_cast<uint64_t>(static_cast<int64_t>(a.Number));
  } else {
    a.Kind = ArgumentKind::Text;
    const QByteArray bytes = EncodeCp932(StripPair(value, u'「', u'」'));
    a.Buffer.assign(std::max(static_cast<size_t>(bytes.size()) + 1, kMinimumBuffer), 0);
    std::memcpy(a.Buffer.data(), bytes.constData(), static_cast<size_t>(bytes.size()));
    a.Word = WordOf(a.Buffer.data());
  }
}

QString ReadBack(Argument& a) {
  switch (a.Kind) {
    case ArgumentKind::Cell:
      return QString::number(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(a.Cell))));
    case ArgumentKind::Structure:
      if (a.Structure) UnpackStructure(a.Dictionary, *a.Structure);
      return a.Dictionary;
    case ArgumentKind::Bytes: {
      QStringList items;
      for (size_t i = 0; i < a.ItemCount; ++i) items << QString::number(a.Buffer[i]);
      return items.join(u',');
    }
    case ArgumentKind::Number:
      return QString::number(a.Number);
    case ArgumentKind::Text: {
      // The last byte is never handed out as text: a callee that filled the whole buffer still ends here.
      a.Buffer.back() = 0;
      const char* text = reinterpret_cast<const char*>(a.Buffer.data());
      return DecodeCp932(QByteArray(text, static_cast<qsizetype>(std::strlen(text))));
    }
  }
  return QString();
}

// Calls the function with the variables named in the argument text and writes them back.
// False when the call was not made (a report has been shown).
bool CallDllFunction(void* address, const QString& argumentText, int32_t& result) {
  result = 0;
  std::vector<Argument> arguments;
  if (!TrimBlanks(argumentText).isEmpty()) {
    const QStringList names = SplitArguments(argumentText, false);
    arguments.resize(static_cast<size_t>(names.size()));
    for (size_t i = 0; i < arguments.size(); ++i) {
      Argument& a = arguments[i];
      a.Name = TrimBlanks(names[static_cast<qsizetype>(i)]);
      bool missing = a.Name.isEmpty();
      const QString value = missing ? QString() : GetVariableValue(a.Name, missing, QString());
      if (missing) {
        ShowError(Message::MissingCommandArguments, Icon::Warning, QString(), a.Name);
        return true;
      }
      Prepare(a, value);
    }
  }

  std::vector<uint64_t> words;
  words.reserve(arguments.size());
  for (const Argument& a : arguments) words.push_back(a.Word);
  if (!CallNativeFunction(address, words, result)) {
    ShowError(Message::LibraryCallFailed, Icon::Information, QString(), QString(),
              ProcedureDepth() > 0 ? State().CallerLine + 1 : kCurrentLine);
    return false;
  }

  for (auto a = arguments.rbegin(); a != arguments.rend(); ++a) SetVariable(a->Name, ReadBack(*a));
  return true;
}

void DeclareAlias(const QString& newName, const QString& operand) {
  KeyedCollection& commands = CommandRegistry();
  std::unique_ptr<xxCmdData> alias;
  for (const auto& entry : commands.Items()) {
    if (!entry->Name.isEmpty() && operand.contains(entry->Name)) {
      alias = std::make_unique<xxCmdData>(*entry);
      break;
    }
  }
  if (!alias) return;
  commands.Remove(newName);
  commands.Add(newName, std::move(alias));
}

// The library function becomes the "!" procedure ⟦手順は　!名前（引数）⟧ whose body calls it
// with its parameters, so the caller's variables receive what the function wrote.
void DeclareLibraryFunction(const QString& newName, const QString& operand) {
  QString parameters = newName;
  const qsizetype open = newName.indexOf(u'（');
  if (open >= 0) {
    const qsizetype close = newName.indexOf(u'）', open);
    parameters = newName.mid(open + 1, close < 0 ? -1 : close - open - 1);
  }
  const QString text = QStringList{QStringLiteral("終了"), QStringLiteral("手順は　!") + newName,
                                   operand + QStringLiteral("で、") + parameters + QStringLiteral("を呼び出せ"),
                                   QStringLiteral("終わり")}
                           .join(QStringLiteral("\r\n"));
  const int k = AppendProgram(ParseProgram(text));
  IndexProcedures(*State().Context.Programs[static_cast<size_t>(k)], k);
}

}  // namespace

void CmdDeclare(StatementRecord& record, ExecContext&) {
  if (State().RestrictedMode) return;
  // Bound one at a time: with both in one list, the "と" of "として" would be cut off again.
  const QString newName = record.Text.contains(QStringLiteral("として")) ? BoundExtras(record, {u"として"})[0]
                                                                        : BoundExtras(record, {u"と"})[0];
  if (newName.isEmpty()) {
    ShowError(Message::MissingCommandArguments, Icon::Warning);
    return;
  }
  const bool library = record.Operand.contains(u'の');
  const qsizetype open = newName.indexOf(u'（');
  if (IsCommand(library && open >= 0 ? newName.left(open) : newName)) {
    ShowError(Message::DeclareBuiltinName, Icon::Warning, QString(), newName);
    return;
  }
  if (library) DeclareLibraryFunction(newName, record.Operand);
  else DeclareAlias(newName, record.Operand);
}

void CmdCallLibrary(StatementRecord& record, ExecContext&) {
  if (!CheckProtection(3)) return;
  const QStringList& extra = BoundExtras(record, {u"で"});
  const QString& target = extra[0];
  const qsizetype of = target.indexOf(u'の');
  const QString libraryName = of < 0 ? target : target.left(of);
  const QString functionName = of < 0 ? QString() : target.mid(of + 1);

  const NativeLibrary library(libraryName);
  if (!library.Loaded()) {
    ShowError(Message::LibraryNotFound, Icon::Warning, libraryName);
    return;
  }
  void* function = library.Find(functionName);
  if (!function) {
    ShowError(Message::LibraryFunctionNotFound, Icon::Warning, functionName);
    return;
  }
  int32_t result = 0;
  if (CallDllFunction(function, record.Operand, result)) State().ResponseValue = QString::number(result);
}

namespace {
const CommandBinding kCommands[] = {
    {u"宣言", CmdDeclare},
    {u"呼び出せ", CmdCallLibrary},
};
}  // namespace

void BindLibraryCalls() {
  BindCommands(kCommands);
}

}  // namespace vesko
