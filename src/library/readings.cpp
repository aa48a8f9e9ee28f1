// Readings through MeCab. Only the IPA dictionary in UTF-8 is accepted, because the reading is
// taken from its eighth feature field; any other dictionary counts as "not available". The
// analyser's library is opened on the first reading, through its C interface.
#include "library/readings.h"

#include <mecab.h>
#include <QByteArray>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "base/kana_width.h"
#include "platform/system_library.h"

namespace vesko {
namespace {

const QString kInstalledDictionary = QStringLiteral("/var/lib/mecab/dic/ipadic-utf8");
constexpr int kReadingField = 7;

// The analyser library's functions; null when it cannot be opened.
struct MecabApi {
  decltype(&mecab_new) create = nullptr;
  decltype(&mecab_destroy) destroy = nullptr;
  decltype(&mecab_sparse_tonode2) parse = nullptr;
  decltype(&mecab_dictionary_info) dictionary_info = nullptr;
};

const MecabApi* Mecab() {
  static const MecabApi* api = []() -> const MecabApi* {
    static const SystemLibrary library("libmecab.so.2");
    static MecabApi a;
    const bool ok = library.Resolve(a.create, "mecab_new") && library.Resolve(a.destroy, "mecab_destroy") &&
                    library.Resolve(a.parse, "mecab_sparse_tonode2") &&
                    library.Resolve(a.dictionary_info, "mecab_dictionary_info");
    return ok ? &a : nullptr;
  }();
  return api;
}

struct TaggerDeleter {
  void operator()(mecab_t* tagger) const { Mecab()->destroy(tagger); }
};
using TaggerHandle = std::unique_ptr<mecab_t, TaggerDeleter>;

struct Analyser {
  TaggerHandle Tagger;
  bool Tried = false;  // creation is attempted once; a failure is not retried
  QString Folder;      // dictionary folder; empty for the installed one
};

Analyser& TheAnalyser() {
  static Analyser analyser;
  return analyser;
}

bool IsUtf8Ipadic(mecab_t* tagger) {
  const mecab_dictionary_info_t* info = Mecab()->dictionary_info(tagger);
  if (!info || !info->charset || !info->filename) return false;
  const QString charset = QString::fromLatin1(info->charset).toLower();
  return (charset == u"utf-8" || charset == u"utf8") && QString::fromUtf8(info->filename).contains(u"ipadic");
}

TaggerHandle CreateTagger(const QString& folder) {
  if (!Mecab()) return nullptr;
  // The argument vector form keeps a folder with blanks in one piece.
  std::string program = "mecab", option = "-d", path = folder.toStdString();
  std::vector<char*> argv{program.data(), option.data(), path.data()};
  TaggerHandle tagger(Mecab()->create(static_cast<int>(argv.size()), argv.data()));
  if (!tagger || !IsUtf8Ipadic(tagger.get())) return nullptr;
  return tagger;
}

mecab_t* Tagger() {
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

// The analyser's time grows with the square of a run of one kind of character (a word it does
// not know is tried at every length), so a long text is read in pieces: cut after a blank, a
// line end or a punctuation mark where there is one near the end of a piece, else at its end.
constexpr qsizetype kLongestPiece = 256;
constexpr qsizetype kBreakWindow = 64;

qsizetype PieceEnd(const QString& text, qsizetype start) {
  const qsizetype end = start + kLongestPiece;
  if (end >= text.size()) return text.size();
  static const QString breaks = QStringLiteral(" \t\r\n　、。，．,.!?！？「」（）");
  for (qsizetype i = end; i > end - kBreakWindow; --i)
    if (breaks.contains(text[i - 1])) return i;
  // Never between the two halves of a surrogate pair.
  return text[end - 1].isHighSurrogate() ? end - 1 : end;
}

std::optional<QString> ReadingOfPiece(mecab_t* tagger, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  const mecab_node_t* node = Mecab()->parse(tagger, bytes.constData(), static_cast<size_t>(bytes.size()));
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

}  // namespace

std::optional<QString> ReadingOf(const QString& text) {
  mecab_t* tagger = Tagger();
  if (!tagger) return std::nullopt;
  QString reading;
  for (qsizetype start = 0; start < text.size() || start == 0;) {
    const qsizetype end = PieceEnd(text, start);
    const std::optional<QString> piece = ReadingOfPiece(tagger, text.mid(start, end - start));
    if (!piece) return std::nullopt;
    reading += *piece;
    start = end;
    if (end == 0) break;
  }
  return reading;
}

void SetReadingDictionary(const QString& folder) {
  Analyser& a = TheAnalyser();
  a.Tagger.reset();
  a.Tried = false;
  a.Folder = folder;
}

}  // namespace vesko
