// The interpreter's own options: --help, --version, --protect and the "--" that ends options.
// They belong to the name "ormica" only; a packaged program hands every argument to its script.
#include <QString>
#include <QStringList>

#include "engine/startup.h"
#include "engine/vesk.h"
#include "platform/console_io.h"

namespace vesko {
namespace {

// The usage text that --help prints to standard output; the exit status it lists for an option
// error is the 2 that UnknownOption returns.
const QString kHelp = QStringLiteral(
    "使い方:\n"
    "  ormica [--] スクリプト.vsk       スクリプトを実行します\n"
    "  ormica                           実行するスクリプトを尋ねます\n"
    "  ormica \"/run スクリプト.vsk\"      スクリプトを実行します (/run の後の全体がパス)\n"
    "  ormica --protect 番号,…          保護機能を設定します (0 レジストリの変更, 1 ファイルの書き込み,\n"
    "                                   2 起動と電源; 3 は禁止せずに尋ねる)\n"
    "  ormica --protect off             保護機能の設定を削除します\n"
    "  ormica --pack スクリプト.vsk [-o プログラム] [ファイル …]\n"
    "                                   スクリプトとファイルを添付した単独のプログラムを作ります\n"
    "                                   (プログラム名の既定はスクリプト名から拡張子を除いたもの)\n"
    "  ormica --pack-script スクリプト.vsk [-o 名前.vsx]\n"
    "                                   プログラムに添付して参照・実行する .vsx を作ります\n"
    "  ormica --help                    この説明を表示します\n"
    "  ormica --version                 バージョンを表示します\n"
    "\n"
    "「-」で始まる名前のスクリプトは「ormica -- -名前.vsk」で実行します。\n"
    "ormica 以外の名前で起動すると、添付されたスクリプトを実行するプログラムになり、\n"
    "引数はすべてスクリプトに渡されます。\n"
    "\n"
    "環境変数:\n"
    "  VESKO_CONSOLE=1        コンソールモード: メッセージは標準出力に、エラーは標準エラー出力に出し、\n"
    "                         質問の答えは標準入力から一行ずつ読みます (画面がないときも同じ)\n"
    "  VESKO_POWER=dry-run    電源の操作 (終了, 再起動, ログオフ, スタンバイ) は行わず、標準エラー出力に\n"
    "                         一行書くだけにします\n"
    "  VESKO_QT_LOG=1         Qt 自身の診断メッセージを表示します\n"
    "  VESKO_MIDI_LOG=ファイル  演奏と MIDI ファイルが送る MIDI メッセージを、楽譜の時刻 (ミリ秒) と\n"
    "                         3 バイトの 16 進数で一行ずつ書き足します\n"
    "  VESKO_MCI_LOG=ファイル   メディア命令の文字列とその答えを一行ずつ書き足します\n"
    "  SDL_AUDIODRIVER=dummy  音を出さずに再生します (サウンドカードがないときは自動でこうなります)\n"
    "\n"
    "終了コード: 0 正常, 2 スクリプトを読めない・オプションの誤り, 3 エラーの「キャンセル」で中止");

// Writes the error and a pointer to --help on standard error, then returns 2 so that the caller
// ends the process with that status.
int UnknownOption(const QString& option) {
  WriteConsoleLine(QStringLiteral("ormica: 不明なオプション: %1\n使い方は「ormica --help」で表示します。").arg(option),
                   stderr);
  return 2;
}

}  // namespace

// Looks only at the first argument. No value means the script should run with `arguments`. A value
// is the exit status to end with at once. The list changes only when "--" is removed, or by what
// RunToolOption does with it.
std::optional<int> RunInterpreterOptions(QStringList& arguments) {
  if (arguments.isEmpty()) return std::nullopt;
  const QString first = arguments.first();
  // Only this leading "--" is dropped and the arguments after it are not inspected, so in "ormica
  // -- -x.vsk" the "-x.vsk" reaches the script runner as a name.
  if (first == u"--") {
    arguments.removeFirst();
    return std::nullopt;
  }
  if (first == u"--help") {
    WriteConsoleLine(kHelp, stdout);
    return 0;
  }
  if (first == u"--version") {
    // The version is a fixed prefix followed by Vesk::kRevision, read as Latin-1.
    WriteConsoleLine(QStringLiteral("ormica (Vesko) 1.1.") + QString::fromLatin1(Vesk::kRevision), stdout);
    return 0;
  }
  // Tried before the dash test below, so an option that RunToolOption answers is not reported as
  // unknown.
  if (std::optional<int> status = RunToolOption(arguments)) return status;
  // "-" alone is no option; any other word that begins with "-" is meant as one.
  if (first.size() > 1 && first.startsWith(u'-')) return UnknownOption(first);
  return std::nullopt;
}

}  // namespace vesko
