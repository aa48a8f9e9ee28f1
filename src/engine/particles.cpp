// Particle binding.
#include "engine/particles.h"

#include <algorithm>

#include "base/text_routines.h"
#include "engine/engine_state.h"
#include "engine/record_plan.h"
#include "engine/registry.h"

namespace vesko {
namespace {

const QString kComma = QStringLiteral("、");

QString ReadAsHe(const QString& particle) { return particle == u"に" ? QStringLiteral("へ") : particle; }

// Wraps the occurrence of `particle` at `position` (1-based) in marks.
void MarkAt(QString& w, int position, const QString& particle, QChar mark) {
  w.insert(position - 1 + particle.size(), mark);
  w.insert(position - 1, mark);
}

// The last occurrence outside brackets that is not part of a particle bound before (between a
// pair of marks): "と" inside a bound "として" stays where it is.
int FindLastUnbound(const QString& w, const QString& search, QChar mark) {
  int from = -1;
  for (;;) {
    const int a = FindLastOutside(w, search, from);
    if (a == 0) return 0;
    if (QStringView(w).left(a - 1).count(mark) % 2 == 0) return a;
    from = a - 1;
    if (from < 1) return 0;
  }
}

}  // namespace

QStringList SplitAtParticles(StatementRecord& record, QStringList& list) {
  const QChar mark = State().Mark;
  const QStringList particles = list;
  QString w = record.Marked;
  for (qsizetype i = 0; i < list.size(); ++i) {
    const QString p = list[i];
    list[i].clear();
    if (p.isEmpty()) continue;
    int a = FindLastUnbound(w, p + kComma, mark);
    if (a == 0) a = FindLastUnbound(w, p, mark);
    if (a == 0) continue;
    const qsizetype after = a - 1 + p.size();
    if (after < w.size() && w[after] == mark) continue;
    MarkAt(w, a, p, mark);
  }
  if (w.contains(kComma)) w.replace(QString(mark) + kComma, QString(mark));
  record.Marked = w;

  QStringList pieces = w.split(mark);
  for (qsizetype i = 1; i < pieces.size(); i += 2) {
    const QString t = TrimBlanks(pieces[i - 1]);
    QString& piece = pieces[i];
    if (piece.size() == 1) {
      if (piece == u"を") {
        record.Operand = t;
      } else if (piece == u"へ" || piece == u"に") {
        record.Target = t;
        piece = QStringLiteral("へ");
      }
    }
    for (qsizetype j = 0; j < particles.size(); ++j)
      if (ReadAsHe(particles[j]) == piece) list[j] = t;
  }
  record.Verb = pieces.isEmpty() ? QString() : pieces.back();
  record.Args = list;
  return pieces;
}

void BindParticles(StatementRecord& record, const QStringList& particles) {
  QStringList list = particles;
  SplitAtParticles(record, list);
}

void BindExtraParticles(StatementRecord& record, QStringList& variables) {
  SplitAtParticles(record, variables);
}

namespace {
struct ExtrasPlan final : RecordPlan {
  QStringList Particles;
  QStringList Values;
};


bool SameParticles(const QStringList& kept, std::initializer_list<const char16_t*> particles) {
  if (kept.size() != static_cast<qsizetype>(particles.size())) return false;
  qsizetype i = 0;
  for (const char16_t* p : particles)
    if (kept[i++] != QStringView(p)) return false;
  return true;
}
}  // namespace

const QStringList& BoundExtras(StatementRecord& record, std::initializer_list<const char16_t*> particles) {
  // Compared without building the list: a statement such as ⟦…で抜ける⟧ asks on every execution.
  if (auto* plan = PlanAs<ExtrasPlan>(record.Plan); plan && SameParticles(plan->Particles, particles))
    return plan->Values;
  QStringList wanted;
  for (const char16_t* p : particles) wanted << QString::fromUtf16(p);
  auto plan = std::make_shared<ExtrasPlan>();
  plan->Particles = wanted;
  plan->Values = wanted;
  BindExtraParticles(record, plan->Values);
  record.Plan = plan;
  return plan->Values;
}

void ReadMarkedParticles(const StatementRecord& record, QStringList& variables) {
  // Pieces are taken in order and a variable that has received a text is compared by that
  // text, so of two marks of one particle the first binds.
  const QStringList pieces = record.Marked.split(State().Mark);
  for (qsizetype i = 1; i < pieces.size(); i += 2) {
    for (QString& v : variables) {
      if (v == u"に") v = QStringLiteral("へ");
      if (v == pieces[i]) v = pieces[i - 1];
    }
  }
}

QStringList BindFunctionArgs(const QString& text, const xxCmdData& entry) {
  const QChar mark = State().Mark;
  QString w = text;
  for (const QString& p : entry.Joshi) {
    if (p.isEmpty()) continue;
    // The last occurrence not already followed by a mark, with "、" after it preferred.
    auto findFree = [&](const QString& search) {
      int from = -1;
      for (;;) {
        int a = FindLastOutside(w, search, from);
        if (a == 0) return 0;
        const qsizetype after = a - 1 + p.size();
        if (after >= w.size() || w[after] != mark) return a;
        from = a - 1;
        if (from < 1) return 0;
      }
    };
    // "に" and "へ" are one particle: the later of the two occurrences counts.
    auto findEither = [&](const QString& particle) {
      int a = findFree(particle + kComma);
      if (a == 0) a = findFree(particle);
      return a;
    };
    int a = findEither(p);
    if (p == u"に" || p == u"へ") a = std::max(a, findEither(p == u"に" ? QStringLiteral("へ") : QStringLiteral("に")));
    if (a > 0) MarkAt(w, a, p, mark);
  }

  if (w.count(mark) < entry.Flags) {
    // Comma form: the particles are not used.
    QString plain = text;
    NormalizeCommas(plain);
    QString marked = text;  // separators found on the normalised copy; pieces keep their "、" inside brackets
    for (int p = NextSeparator(plain, 0, false); p > 0; p = NextSeparator(plain, p, false)) marked[p - 1] = mark;
    return marked.split(mark);
  }

  w.replace(QString(mark) + kComma, QString(mark));
  const QStringList pieces = w.split(mark);
  QStringList result;
  for (qsizetype j = 0; j < entry.Joshi.size(); ++j) result << QString();
  for (qsizetype i = 1; i < pieces.size(); i += 2) {
    const QString piece = ReadAsHe(pieces[i]);
    const QString t = TrimBlanks(pieces[i - 1]);
    for (qsizetype j = 0; j < entry.Joshi.size(); ++j)
      if (ReadAsHe(entry.Joshi[j]) == piece) result[j] = t;
  }
  return result;
}

}  // namespace vesko
