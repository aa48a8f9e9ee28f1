// `ormica --protect FLAGS`: writes the protection setting of the user who runs it.
//   ormica --protect 1,3   forbid file writing, and ask instead of refusing
//   ormica --protect off   remove the setting (protection starts off again with the next program)
#include <QRandomGenerator>

#include "engine/protection.h"
#include "engine/startup.h"
#include "platform/console_io.h"
#include "platform/settings_store.h"

namespace vesko {
namespace {

const QString kUsage = QStringLiteral(
    "使い方: ormica --protect 0,1,2,3 | off\n"
    "  0 レジストリの変更, 1 ファイルの書き込み, 2 起動と電源, を禁止します。\n"
    "  3 は禁止する代わりに実行してよいか尋ねます。");

}  // namespace

std::optional<int> RunToolOption(const QStringList& arguments) {
  if (arguments.value(0) != u"--protect") return std::nullopt;
  const QString value = arguments.value(1).trimmed();
  if (arguments.size() != 2 || value.isEmpty()) {
    WriteConsoleLine(kUsage, stderr);
    return 2;
  }
  if (value == u"off") {
    DeleteUserSetting(QStringLiteral("Secure"), QStringLiteral("Key"));
    WriteConsoleLine(QStringLiteral("保護機能の設定を削除しました。"), stdout);
    return 0;
  }
  QList<int> flags;
  for (const QString& part : value.split(u',')) {
    bool ok = false;
    const int flag = part.trimmed().toInt(&ok);
    if (!ok || flag < 0 || flag > 3) {
      WriteConsoleLine(kUsage, stderr);
      return 2;
    }
    if (!flags.contains(flag)) flags << flag;
  }
  const QString setting = ProtectionSettingFor(flags, static_cast<int>(QRandomGenerator::global()->bounded(10)));
  if (!WriteUserSetting(QStringLiteral("Secure"), QStringLiteral("Key"), setting)) {
    WriteConsoleLine(QStringLiteral("保護機能の設定を書き込めません。"), stderr);
    return 2;
  }
  WriteConsoleLine(QStringLiteral("保護機能を設定しました: ") + value, stdout);
  return 0;
}

}  // namespace vesko
