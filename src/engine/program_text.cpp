// Program text and statement records.
#include "engine/program_text.h"

#include <QFile>

#include "base/codec.h"
#include "base/file_paths.h"
#include "base/text_routines.h"
#include "engine/dispatch.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/particles.h"
#include "engine/registry.h"

namespace vesko {
namespace {

const QString kProcedureStart = QStringLiteral("手順は　");
const QString kIfEnd = QStringLiteral("もし終わり");

// Bracket check of one line: openers against closers outside 「」; reports and fails when they differ.
bool CheckBrackets(const QString& line, int lineNumber) {
  static const QString quoteOpen = QStringLiteral("「"), quoteClose = QStringLiteral("」");
  auto count = [&](const QString& wide, const QString& narrow) {
    int n = 0, pos = 0;
    for (;;) {
      qsizetype a = line.indexOf(wide, pos);
      if (a < 0) a = line.indexOf(narrow, pos);
      if (a < 0) break;
      if (!IsInsideBrackets(line, static_cast<int>(a) + 1, quoteOpen, quoteClose)) ++n;
      pos = static_cast<int>(a) + 1;
    }
    return n;
  };
  const int openers = count(QStringLiteral("（"), QStringLiteral("("));
  const int closers = count(QStringLiteral("）"), QStringLiteral(")"));
  if (openers == closers) return true;
  const QString text = openers > closers ? QStringLiteral("）が%1ヶ所不足しています")
                                         : QStringLiteral("（が%1ヶ所不足しています");
  ShowErrorText(text, Message::None, Icon::Information, QString::number(std::abs(openers - closers)), QString(), lineNumber);
  return false;
}

// First occurrence of `search` outside （） () 「」 ［］, 1-based; 0 when none.
int FindFirstOutsideAll(const QString& text, const QString& search) {
  return FindNextOutsideOf(text, search, 0, kOpenAll, kCloseAll);
}

}  // namespace

std::vector<StatementRecord> ParseProgram(const QString& textIn) {
  QString text = textIn;
  text.remove(u'\t');
  // Lines end with CR LF; a lone LF ends a line too.
  QStringList lines = text.split(u'\n');
  for (QString& line : lines)
    if (line.endsWith(u'\r')) line.chop(1);
  if (text.endsWith(u'\n')) lines.removeLast();
  PrepareLines(lines);
  std::vector<StatementRecord> records;
  records.reserve(lines.size());
  for (const QString& line : lines) records.push_back(ParseStatement(line));
  return records;
}

void PrepareLines(QStringList& lines) {
  QString continued;
  int counter = 0;
  for (qsizetype j = 0; j < lines.size(); ++j) {
    QString line = lines[j];
    int cut = FindNextOutside(line, QStringLiteral("’"), 0);
    if (cut == 0) cut = FindNextOutside(line, QStringLiteral("'"), 0);
    if (cut > 0) line.truncate(cut - 1);

    if (line.endsWith(u'、')) {
      continued += line;
      line.clear();
      ++counter;
    } else if (line.endsWith(u'_')) {
      continued += line.left(line.size() - 1) + QStringLiteral("\r\n");
      line.clear();
      ++counter;
    } else if (counter == 0) {
      if (!CheckBrackets(line, static_cast<int>(j) + 1)) return;
    } else {
      // The joined text lands in the group's first line; indentation is trimmed there too.
      lines[j - counter] = TrimBlanks(continued + line);
      line.clear();
      continued.clear();
      counter = 0;
    }
    lines[j] = TrimBlanks(line);
  }
}

StatementRecord ParseStatement(const QString& line) {
  StatementRecord r;
  r.Text = line;
  r.Marked = line;
  if (line.isEmpty()) {
    r.Marked.clear();
    return r;
  }
  if (line.startsWith(kProcedureStart)) {
    r.Kind = StatementKind::ProcedureStart;
    return r;
  }
  if (line == u"終わり") {
    r.Kind = StatementKind::ProcedureEnd;
    return r;
  }
  if (line.endsWith(u'：')) {
    r.Kind = StatementKind::Label;
    return r;
  }
  if (line.startsWith(QStringLiteral("もし　")) || line.startsWith(QStringLiteral("もし ")) ||
      line.startsWith(QStringLiteral("もし、"))) {
    r.Kind = StatementKind::Condition;
    r.Verb = QStringLiteral("もし");
    r.Operand = line.mid(3);
    return r;
  }
  if (FindLastOutside(line, QStringLiteral("。"), -1) > 0) {
    r.Kind = StatementKind::SentenceList;
    return r;
  }

  // Assignment split point: "は" followed by a separator, else "＝" (any "=" counts).
  int split = 0, splitLength = 0;
  for (int p = FindFirstOutsideAll(line, QStringLiteral("は")); p > 0;
       p = FindNextOutsideOf(line, QStringLiteral("は"), p, kOpenAll, kCloseAll)) {
    const QChar next = p < line.size() ? line[p] : QChar();
    if (next == u'、' || next == u' ' || next == u'　') {
      split = p;
      splitLength = 2;
      break;
    }
  }
  if (split == 0) {
    QString equals = line;
    equals.replace(u'=', u'＝');
    split = FindFirstOutsideAll(equals, QStringLiteral("＝"));
    splitLength = 1;
  }

  if (split == 0 || FindFirstOutsideAll(line, QStringLiteral("を")) > 0) {
    QStringList particles{QStringLiteral("を"), QStringLiteral("へ"), QStringLiteral("に")};
    const QStringList pieces = SplitAtParticles(r, particles);
    const int found = static_cast<int>(pieces.size() / 2);
    if (found == 0) {
      qsizetype blank = line.indexOf(u'　');
      if (blank < 0) blank = line.indexOf(u' ');
      if (blank >= 0) {
        r.Verb = line.left(blank);
        r.Operand = line.mid(blank + 1);
      } else {
        r.Verb = line;
      }
    } else if (!r.Target.isEmpty() && found == 1 &&
               (line.contains(QStringLiteral("へ ")) || line.contains(QStringLiteral("へ　")))) {
      r.Verb = pieces[0] + QStringLiteral("へ");
      r.Operand = TrimBlanks(pieces[2]);
      return r;
    }
    r.Verb = TrimBlanks(r.Verb);
    return r;
  }

  r.Verb = TrimBlanks(line.left(split - 1));
  r.Operand = TrimBlanks(line.mid(split - 1 + splitLength));
  if (const xxCmdData* target = ChangeTargetRegistry().Find(r.Verb)) {
    r.Kind = StatementKind::ChangeTargetAssignment;
    r.Handler = target->Handler;
  } else if (r.Verb.contains(u'の')) {
    r.Kind = StatementKind::PropertyAssignment;
  } else {
    r.Kind = StatementKind::VariableAssignment;
  }
  return r;
}

// A block もし line opens a level, "もし終わり" closes the innermost open one; a line's depth is the
// number of levels open around it (its もし終わり included, its opening line not). One pass with
// a stack of open levels, so even very deep nesting costs time in proportion to the lines.
void ComputeDepths(ProgramRecord& program) {
  const auto& st = program.Statements;
  const int count = static_cast<int>(st.size());
  program.Depth.assign(count, 0);
  program.Index.reset();
  std::vector<int> open;  // lines of the levels open now, innermost last
  auto depth = [](size_t levels) { return static_cast<int16_t>(std::min<size_t>(levels, INT16_MAX)); };
  for (int i = 0; i < count; ++i) {
    const QString& t = st[i].Text;
    const bool opens = t.startsWith(u"もし") && t != kIfEnd && t.endsWith(u"なら");
    if (t == kIfEnd) {
      // A stray end closes nothing: it counts as one level and the lines after it keep depth 0.
      program.Depth[i] = depth(open.empty() ? 1 : open.size());
      if (open.empty()) return;
      open.pop_back();
      continue;
    }
    program.Depth[i] = depth(open.size());
    if (opens) open.push_back(i);
  }
  if (open.empty()) return;
  // A block without its end is reported at its line. A line after open levels counts the nearest
  // of them and the closed levels around it, not the open levels further out (the depths the
  // nested scans this replaces left behind).
  ShowError(Message::MissingIfEnd, Icon::Information, QString(), QString(), open.back() + 1);
  size_t before = 1;  // open levels that began before line i
  for (int i = open.front() + 1; i < count; ++i) {
    const int16_t drop = depth(before - 1);
    program.Depth[i] = static_cast<int16_t>(std::max(0, program.Depth[i] - drop));
    if (before < open.size() && open[before] == i) ++before;
  }
  for (int line : open) program.Depth[line] = 0;  // an open level's line counts no level
}

void IndexProcedures(const ProgramRecord& program, int number) {
  const auto& st = program.Statements;
  for (size_t i = 0; i < st.size(); ++i) {
    const QString& text = st[i].Text;
    if (!text.startsWith(kProcedureStart)) continue;
    QString name = text.mid(4);
    QString parameters;
    const qsizetype paren = name.indexOf(u'（');
    if (paren >= 0) {
      parameters = StripPair(name.mid(paren), u'（', u'）');
      parameters.replace(u'、', u',');
      parameters.replace(u'，', u',');
      name = name.left(paren);
    }
    auto entry = std::make_unique<xxCmdData>();
    entry->Name = name;
    entry->Value = parameters;
    entry->FuncPnt = static_cast<int32_t>(i + 1);
    entry->Num = static_cast<int16_t>(number);
    const QString key = name.startsWith(u'!') ? name.mid(1) : name;
    ProcedureRegistry().Remove(key);
    ProcedureRegistry().Add(key, std::move(entry));
  }
}

int AppendProgram(const std::vector<StatementRecord>& statements) {
  auto& programs = State().Context.Programs;
  auto program = std::make_unique<ProgramRecord>();
  program->Statements = statements;
  programs.push_back(std::move(program));
  return static_cast<int>(programs.size()) - 1;
}

std::optional<QString> ReadScriptFile(const QString& path) {
  QFile file(NativePath(path));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return DecodeScriptText(file.readAll());
}

}  // namespace vesko
