// Readings through MeCab. Only the IPA dictionary in UTF-8 is accepted, because the reading is
// taken from its eighth feature field; any other dictionary counts as "not available".
#include "library/readings.h"

#include <mecab.h>

#include <QByteArray>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "base/kana_width.h"

namespace vesko {
namespace {

const QString kInstalledDictionary = QStringLiteral("/var/lib/mecab/dic/ipadic-utf8");
constexpr int kReadingField = 7;

struct Analyser {
  std::unique_ptr<MeCab::Tagger> Tagger;
  bool Tried = false;  // creation is attempted once; a failure is not retried
  QString Folder;      // dictionary folder; empty for the installed one
};

Analyser& TheAnalyser() {
  static Analyser analyser;
  return analyser;
}

bool IsUtf8Ipadic(const MeCab::Tagger& tagger) {
  const MeCab::DictionaryInfo* info = tagger.dictionary_info();
  if (!info || !info->charset || !info->filename) return false;
  const QString charset = QString::fromLatin1(info->charset).toLower();
  return (charset == u"utf-8" || charset == u"utf8") && QString::fromUtf8(info->filename).contains(u"ipadic");
}

std::unique_ptr<MeCab::Tagger> CreateTagger(const QString& folder) {
  // The argument vector form keeps a folder with blanks in one piece.
  std::string program = "mecab", option = "-d", path = folder.toStdString();
  std::vector<char*> argv{program.data(), option.data(), path.data()};
  std::unique_ptr<MeCab::Tagger> tagger(MeCab::createTagger(static_cast<int>(argv.size()), argv.data()));
  if (!tagger || !IsUtf8Ipadic(*tagger)) return nullptr;
  return tagger;
}

MeCab::Tagger* Tagger() {
  Analyser& a = TheAnalyser();
  if (!a.Tried) {
    a.Tried = true;
    a.Tagger = CreateTagger(a.Folder.isEmpty() ? kInstalledDictionary : a.Folder);
  }
  return a.Tagger.get();
}

bool HasKanji(const QString& word) {
  for (const QChar c : word) {
    const char16_t u = c.unicode();
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0xF900 && u <= 0xFAFF) ||
        u == u'々' || u == u'〆' || u == u'〇' || u == u'ヶ' || c.isSurrogate())
      return true;
  }
  return false;
}

QString ReadingOfWord(const QString& surface, const char* feature) {
  if (HasKanji(surface) && feature) {
    const QStringList fields = QString::fromUtf8(feature).split(u',');
    if (fields.size() > kReadingField && fields[kReadingField] != u"*") return ToHiragana(fields[kReadingField]);
  }
  return ToHiragana(surface);
}

}  // namespace

std::optional<QString> ReadingOf(const QString& text) {
  MeCab::Tagger* tagger = Tagger();
  if (!tagger) return std::nullopt;
  const QByteArray bytes = text.toUtf8();
  const MeCab::Node* node = tagger->parseToNode(bytes.constData(), static_cast<size_t>(bytes.size()));
  if (!node) return std::nullopt;
  // The analyser skips blanks between words; whatever lies between two words is copied as it was.
  QString reading;
  qsizetype done = 0;
  for (; node; node = node->next) {
    if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE || node->length == 0) continue;
    const qsizetype start = node->surface - bytes.constData();
    if (start < done || start + node->length > bytes.size()) continue;
    reading += QString::fromUtf8(bytes.constData() + done, start - done);
    reading += ReadingOfWord(QString::fromUtf8(node->surface, node->length), node->feature);
    done = start + node->length;
  }
  reading += QString::fromUtf8(bytes.constData() + done, bytes.size() - done);
  return reading;
}

void SetReadingDictionary(const QString& folder) {
  Analyser& a = TheAnalyser();
  a.Tagger.reset();
  a.Tried = false;
  a.Folder = folder;
}

}  // namespace vesko
