// The protection setting: the user of a machine forbids whole categories of operations
// (0 registry changes, 1 file writing, 2 launching and power, 3 never refused) or has each
// confirmed. Stored per user as a string of digits: a check digit, one digit per flag, and a
// final digit that only takes part in the check.
#pragma once
#include <QString>

namespace vesko {

// Reads the setting at the start of a run; flags only ever switch on.
void LoadProtection();
// True when the operation may go ahead; a refusal has been reported (or asked and declined).
bool CheckProtection(int category);

// The setting text for a set of flags, with its check digit; `last` is the final digit.
QString ProtectionSettingFor(const QList<int>& flags, int last);
// The check digit of a setting's digits after the first (non-digits are skipped).
int ProtectionCheckDigit(const QString& setting);

// Test support: switch every flag off again.
void ResetProtectionFlags();

}  // namespace vesko
