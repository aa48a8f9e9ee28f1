// Every module binds its handlers by name into the ordered name tables. A name bound that no
// table has is a typing error in a binding array; a name in a table that nobody binds must be on
// the list of names still waiting for their module, so that nothing goes unbound unnoticed.
#include <gtest/gtest.h>
#include <QSet>

#include "engine/functions.h"
#include "engine/registry.h"

using namespace vesko;

namespace {

QStringList Listed(std::initializer_list<const char16_t*> names) {
  QStringList out;
  for (const char16_t* n : names) out << QString::fromUtf16(n);
  return out;
}

// What is listed but bound by now, and what is unbound but not listed.
void ExpectPending(const QStringList& unbound, const QStringList& pending) {
  const QSet<QString> a(unbound.begin(), unbound.end()), b(pending.begin(), pending.end());
  QStringList missing;
  for (const QString& name : unbound)
    if (!b.contains(name)) missing << QStringLiteral("u\"%1\"").arg(name);
  EXPECT_EQ(missing.join(QStringLiteral(", ")).toStdString(), "") << "unbound and not pending";
  EXPECT_EQ(QStringList((b - a).values()).join(u' ').toStdString(), "") << "pending but bound (or not registered)";
}

}  // namespace

TEST(Registration, EveryBoundNameIsRegistered) {
  EXPECT_EQ(UnknownCommandBindings(), QStringList());
  EXPECT_EQ(UnknownFunctionBindings(), QStringList());
}

TEST(Registration, EveryUnboundNameIsPending) {
  // Windows and controls, drawing and the turtle, image effects, media, dialogs and printing.
  ExpectPending(UnboundCommands(), Listed({}));
  ExpectPending(UnboundChangeTargets(), Listed({}));
  ExpectPending(UnboundFunctions(), Listed({}));
}
