// Cutting media command strings into words, and the texts of their error numbers.
#include "media/mci_parser.h"

#include <vector>

namespace vesko {

// Rows are searched in order. Any number that has no row, 0 included, gets the general
// unknown-error text.
QString MciErrorText(int error) {
  struct Row {
    int Number;
    const char16_t* Text;
  };
  static const Row kTexts[] = {
      {MciError::UnrecognizedKeyword, u"指定したコマンドのパラメータが認識できません。"},
      {MciError::UnrecognizedCommand, u"指定したコマンドが認識できません。"},
      {MciError::InvalidDeviceName, u"指定したデバイスは開かれていないか、認識できません。"},
      {MciError::CannotLoadDriver, u"デバイスを使う準備ができません。"},
      {MciError::MissingCommandString, u"コマンドがありません。"},
      {MciError::BadInteger, u"コマンドの整数が正しくありません。"},
      {MciError::MissingParameter, u"指定したコマンドには、パラメータが必要です。"},
      {MciError::UnsupportedFunction, u"デバイスはこのコマンドを実行できません。"},
      {MciError::FileNotFound, u"指定したファイルが見つかりません。"},
      {MciError::DeviceNotReady, u"デバイスの準備ができていません。CDドライブがありません。"},
      {MciError::OutOfRange, u"指定した値が範囲外です。"},
      {MciError::DuplicateAlias, u"指定した別名は、すでに使われています。"},
      {MciError::MissingDeviceName, u"デバイス名がありません。"},
      {MciError::BadTimeFormat, u"指定した時間の形式は使えません。"},
      {MciError::NoClosingQuote, u"閉じる二重引用符(\")がありません。"},
      {MciError::InvalidFile, u"ファイルが壊れているか、形式が正しくありません。"},
      {MciError::FilenameRequired, u"ファイル名が必要です。"},
      {MciError::DeviceNotInstalled, u"動画を再生するデバイスがありません。"},
      {MciError::InvalidWindowHandle, u"ウィンドウのハンドルが正しくありません。"},
  };
  for (const Row& row : kTexts)
    if (row.Number == error) return QString::fromUtf16(row.Text);
  return QStringLiteral("不明なエラーです。");
}

// Blanks are spaces and tabs. For example, open "a b.mid" alias x gives the verb "open" and the
// words a b.mid (quoted), alias and x. An empty or blank-only string gives MissingCommandString.
MciCommand ParseMciCommand(const QString& text) {
  MciCommand command;
  qsizetype i = 0;
  const qsizetype n = text.size();
  std::vector<MciWord> words;
  while (i < n) {
    while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
    if (i >= n) break;
    MciWord word;
    // A quote only starts a word at the start of that word: in a"b the quote stays part of the
    // text. There is no escape, so a quoted word ends at the next quote, and ""b gives an empty
    // quoted word, then b.
    if (text[i] == u'"') {
      const qsizetype close = text.indexOf(u'"', i + 1);
      if (close < 0) {
        command.Error = MciError::NoClosingQuote;
        return command;
      }
      word.Text = text.mid(i + 1, close - i - 1);
      word.Quoted = true;
      i = close + 1;
    } else {
      const qsizetype start = i;
      while (i < n && text[i] != u' ' && text[i] != u'\t') ++i;
      word.Text = text.mid(start, i - start);
    }
    words.push_back(word);
  }
  if (words.empty()) {
    command.Error = MciError::MissingCommandString;
    return command;
  }
  // The verb is put in lower case even when it was quoted.
  command.Verb = words.front().Text.toLower();
  command.Words.assign(words.begin() + 1, words.end());
  return command;
}

// Gives false for text that is not a whole number and for negative numbers; out is written either
// way.
bool MciNumber(const MciWord& word, int64_t& out) {
  bool ok = false;
  out = word.Text.toLongLong(&ok);
  return ok && out >= 0;
}

}  // namespace vesko
