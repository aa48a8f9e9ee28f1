// Protection flags and their checks.
#include "engine/protection.h"

#include <array>

#include "engine/engine_state.h"
#include "engine/errors.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

namespace vesko {
namespace {

// One switch per protection category, indexed by the category number; LoadProtection only ever
// sets them, and only ResetProtectionFlags clears them.
std::array<bool, 4> g_flags{};

}  // namespace

// Check digit: the digits after the first, each weighted by its position (1, 2, 3 …), summed,
// modulo 10. A changed, added or swapped digit changes it.
int ProtectionCheckDigit(const QString& setting) {
  int sum = 0, weight = 0;
  for (qsizetype i = 1; i < setting.size(); ++i) {
    const QChar c = setting[i];
    if (c < u'0' || c > u'9') continue;
    sum += ++weight * (c.unicode() - u'0');
  }
  // Example: for "X125" the digits 1, 2, 5 get weights 1, 2, 3, giving 1 + 4 + 15 = 20, so the
  // check digit is 0.
  return sum % 10;
}

QString ProtectionSettingFor(const QList<int>& flags, int last) {
  QString body;
  for (int f : flags) body += QChar(u'0' + f);
  body += QChar(u'0' + last % 10);
  // The leading "0" takes the place of the check digit, because ProtectionCheckDigit skips
  // position 0. For flags {1,3} and last 7, the body "137" sums to 1 + 6 + 21 = 28, so the result
  // is "8137".
  const QString withPlaceholder = QStringLiteral("0") + body;
  return QChar(u'0' + ProtectionCheckDigit(withPlaceholder)) + body;
}

void LoadProtection() {
  const QString setting = ReadUserSetting(QStringLiteral("Secure"), QStringLiteral("Key"), QString());
  if (setting.isEmpty()) return;
  int previous = -1;
  // Starts after the check digit and stops before the final digit, so only the flag digits are
  // read.
  for (qsizetype i = 1; i + 1 < setting.size(); ++i) {
    const QChar c = setting[i];
    // A character that is not a digit repeats the flag before it.
    const int flag = c >= u'0' && c <= u'9' ? c.unicode() - u'0' : previous;
    if (flag >= 0 && flag < 4) g_flags[static_cast<size_t>(flag)] = true;
    previous = flag;
  }
  const QChar first = setting[0];
  // The flags were already set by the loop above. A wrong check digit is only reported and does
  // not clear them.
  if (first < u'0' || first > u'9' || first.unicode() - u'0' != ProtectionCheckDigit(setting))
    ShowErrorText(QStringLiteral("保護機能の設定が壊れています。\\n設定が意図的に変更された可能性があります。"), Message::None,
                  Icon::Information);
}

bool CheckProtection(int category) {
  // Category 3, any number outside 0..3 and any category whose flag is off all go ahead without a
  // prompt.
  if (category == 3 || category < 0 || category > 3 || !g_flags[static_cast<size_t>(category)]) return true;
  const StatementRecord* current = State().CurrentStatement;
  const QString statement = current ? current->Text : QString();
  // Flag 3 turns a refusal into a Yes/No question showing the current statement's text. Only Yes
  // lets the operation go ahead.
  if (g_flags[3]) {
    const QString question = QStringLiteral("次の命令を実行しますか？\rこの命令を実行しますか？\r") + statement;
    return CurrentPrompts().MessageBox(question, State().AppTitle, MessageStyle::YesNo | MessageStyle::Warning,
                                       false) == MessageAnswer::Yes;
  }
  ShowError(Message::Protected, Icon::Error, statement);
  return false;
}

void ResetProtectionFlags() { g_flags.fill(false); }

}  // namespace vesko
