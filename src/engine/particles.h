// Cutting a statement at its particles and binding the pieces to a particle list. Particles are
// found from the right, outside brackets; a recognised particle is wrapped in the mark character
// (code 3) inside the record's Marked text, so bindings accumulate and are never redone.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "engine/statement.h"

namespace vesko {

struct xxCmdData;

// On return list[j] holds the text bound to particle j ("" when absent). Returns the pieces
// (text, particle, text, …) and fills Marked, Args, Operand, Target and Verb.
QStringList SplitAtParticles(StatementRecord& record, QStringList& list);

void BindParticles(StatementRecord& record, const QStringList& particles);

// Each item holds a particle name on entry and its bound text on return.
void BindExtraParticles(StatementRecord& record, QStringList& variables);

// BindExtraParticles once per record: later executions get the texts bound the first time.
const QStringList& BoundExtras(StatementRecord& record, std::initializer_list<const char16_t*> particles);

// Like BindExtraParticles with the marks already present only; unbound items keep the particle name.
void ReadMarkedParticles(const StatementRecord& record, QStringList& variables);

QStringList BindFunctionArgs(const QString& text, const xxCmdData& entry);

}  // namespace vesko
