// The RTF reader: a scanner of groups, control words and text, with one formatting state per
// group. Text bytes are collected and decoded by the code page of the current font's character
// set (the document's \ansicpg when the font names none), so that a double-byte character
// written as two \'hh escapes comes out whole.
#include "dialogs/rtf_reader.h"

#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <map>
#include <vector>

#include "base/codec.h"

namespace vesko {
namespace {

// Groups nested deeper than this push no state of their own, so State() returns the state at this
// depth and format changes made deeper last until that group closes; groups_ never holds more than
// kMaxDepth + 1 entries.
constexpr int kMaxDepth = 200;       // deeper groups share the state of this depth
// ControlWord keeps at most one letter more than this, which is enough to tell that a word is too
// long; such a word's number and trailing space are still consumed, but the word is not applied.
constexpr int kMaxWordLength = 32;   // longer control words are read whole and ignored
// \fs is in half-points and is clamped to 2 … 2 × this, so sizes run from 1 to 1638 points; for
// example \fs24 gives 12 pt.
constexpr int kMaxFontSize = 1638;   // points

// Where a group's text goes: into the document, into font names, into colours, or nowhere. A
// nested group inherits it through the state copy made by OpenGroup.
enum class Destination { Text, FontTable, ColourTable, Skip };

struct Font {
  QString Name;
  // Charset 1 has no entry in CodePageOfCharset, so it gives 0 and CodePage falls back to
  // \ansicpg.
  int Charset = 1;  // 1: the document's code page
};

// One group's formatting. OpenGroup copies it and CloseGroup drops the copy, so changes made
// inside a group revert when the group closes.
struct GroupState {
  QTextCharFormat Chars;
  QTextBlockFormat Paragraph;
  Destination Where = Destination::Text;
  // -1 means no \f in force; DecodePending then decodes with the \deff font.
  int Font = -1;
  int UnicodeSkip = 1;
};

// The code page of a font character set (0 when the document's own).
int CodePageOfCharset(int charset) {
  // A character set not listed gives 0, which CodePage replaces with the document's code page.
  switch (charset) {
    case 0: case 2: return 1252;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0;
  }
}

// Code page 932 has its own decoder; any other page is looked up by name in Qt, and when Qt has no
// such decoder each byte becomes one Latin-1 character.
QString DecodeBytes(const QByteArray& bytes, int codePage) {
  if (codePage == 932) return DecodeCp932(bytes);
  const QByteArray name = codePage == 874 ? QByteArray("windows-874") : "windows-" + QByteArray::number(codePage);
  QStringDecoder decoder(name.constData());
  if (!decoder.isValid()) return QString::fromLatin1(bytes);
  return decoder.decode(bytes);
}

// Destinations whose whole group is discarded; \* marks any other destination the same way.
bool IsSkippedDestination(const QString& word) {
  static const QStringList words = {
      QStringLiteral("stylesheet"), QStringLiteral("info"),        QStringLiteral("pict"),
      QStringLiteral("object"),     QStringLiteral("header"),      QStringLiteral("footer"),
      QStringLiteral("headerl"),    QStringLiteral("headerr"),     QStringLiteral("footerl"),
      QStringLiteral("footerr"),    QStringLiteral("footnote"),    QStringLiteral("fldinst"),
      QStringLiteral("listtable"),  QStringLiteral("listoverridetable"), QStringLiteral("rsidtbl"),
      QStringLiteral("generator"),  QStringLiteral("themedata"),   QStringLiteral("colorschememapping"),
      QStringLiteral("datastore"),  QStringLiteral("latentstyles"), QStringLiteral("xmlnstbl"),
      QStringLiteral("filetbl"),    QStringLiteral("revtbl"),      QStringLiteral("bkmkstart"),
      QStringLiteral("bkmkend"),    QStringLiteral("pntext"),      QStringLiteral("pntxta"),
      QStringLiteral("pntxtb"),     QStringLiteral("nonshppict"),  QStringLiteral("shp"),
  };
  return words.contains(word);
}

class RtfReader {
 public:
  // base_ is the 12 pt starting format that \plain restores.
  RtfReader(const QString& rtf, QTextDocument& document) : in_(rtf), cursor_(&document) {
    document.clear();
    cursor_ = QTextCursor(&document);
    base_.Chars.setFontPointSize(12);
  }

  // The base state covers text that comes before any brace; the final FlushText writes whatever
  // text is still pending at the end of the input.
  void Read() {
    groups_.push_back(base_);
    while (at_ < in_.size() && !finished_) {
      const QChar c = in_[at_];
      if (c == u'{') {
        ++at_;
        OpenGroup();
      } else if (c == u'}') {
        ++at_;
        CloseGroup();
      } else if (c == u'\\') {
        ++at_;
        ControlWord();
      } else {
        ++at_;
        Character(c);
      }
    }
    FlushText();
  }

 private:
  GroupState& State() { return groups_.back(); }

  void OpenGroup() {
    FlushText();
    skip_ = 0;
    ++depth_;
    if (depth_ <= kMaxDepth) groups_.push_back(groups_.back());
  }

  void CloseGroup() {
    FlushText();
    skip_ = 0;
    if (depth_ == 0) return;  // a stray closing brace
    const bool hadState = depth_ <= kMaxDepth;
    --depth_;
    // A state is popped only when this depth pushed one, and the base state is never popped. A
    // font entry's group that closes also ends that entry, even when no ";" was read.
    if (hadState && groups_.size() > 1) {
      const Destination was = State().Where;
      groups_.pop_back();
      if (was == Destination::FontTable) EndFontEntry();
    }
    // The outermost group ends the document; what follows it is not RTF.
    if (depth_ == 0) finished_ = true;
  }

  void Character(QChar c) {
    // Raw line breaks in RTF are not text.
    if (c == u'\r' || c == u'\n') return;
    if (State().Where == Destination::ColourTable) {
      // Each ";" ends one colour; an entry with no components is the automatic colour.
      if (c == u';') {
        colours_.push_back(colour_);
        // Colour components arrive as control words and only ";" matters here; index 0 is never
        // applied, because \cf and \cb need n > 0.
        colour_ = QColor(0, 0, 0);
      }
      return;
    }
    if (skip_ > 0) {
      --skip_;
      return;
    }
    if (c.unicode() >= 0x80) {
      // Not RTF's own bytes: a character as it is.
      DecodePending();
      AddText(QString(c));
      return;
    }
    if (c == u'\t') {
      DecodePending();
      AddText(QStringLiteral("\t"));
      return;
    }
    // Plain ASCII characters are collected as bytes, so that a lead byte written as \'hh and an
    // ASCII trail byte decode together as one character.
    bytes_ += static_cast<char>(c.unicode());
  }

  void ControlWord() {
    // A backslash at the very end of the input is ignored.
    if (at_ >= in_.size()) return;
    const QChar first = in_[at_];
    if (!IsLetter(first)) {
      ++at_;
      ControlSymbol(first);
      return;
    }
    const qsizetype start = at_;
    while (at_ < in_.size() && IsLetter(in_[at_])) ++at_;
    // At most kMaxWordLength + 1 letters are kept, so the length check below can reject longer
    // words.
    const QString word = in_.mid(start, std::min<qsizetype>(at_ - start, kMaxWordLength + 1));
    bool hasNumber = false;
    const int number = ReadNumber(hasNumber);
    // The one space that ends a control word belongs to the word and is not text.
    if (at_ < in_.size() && in_[at_] == u' ') ++at_;
    if (word.size() > kMaxWordLength) return;
    // A control word ends the skipping that follows \u.
    skip_ = 0;
    // Without a number, n is -1; `hasNumber` lets Apply tell that apart from an explicit \x-1.
    Apply(word, hasNumber ? number : -1, hasNumber);
  }

  static bool IsLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

  // An optional "-" and digits; clamped to 32 bits, further digits read and dropped.
  int ReadNumber(bool& has) {
    bool negative = false;
    // A "-" counts as a sign only when a digit follows it.
    if (at_ < in_.size() && in_[at_] == u'-' && at_ + 1 < in_.size() && in_[at_ + 1].isDigit()) {
      negative = true;
      ++at_;
    }
    int64_t value = 0;
    has = false;
    while (at_ < in_.size() && in_[at_] >= u'0' && in_[at_] <= u'9') {
      has = true;
      // Digits past 10^10 are read and dropped, so the value cannot overflow; for example
      // 99999999999 becomes 2147483647 at the clamp below.
      if (value < 10000000000LL) value = value * 10 + (in_[at_].unicode() - u'0');
      ++at_;
    }
    value = std::min<int64_t>(value, 2147483647LL);
    return static_cast<int>(negative ? -value : value);
  }

  void ControlSymbol(QChar c) {
    switch (c.unicode()) {
      case u'\'': {
        // The two characters after it are the byte's digits; a damaged escape gives no byte.
        const int high = at_ < in_.size() ? Hex(in_[at_]) : -1;
        const int low = at_ + 1 < in_.size() ? Hex(in_[at_ + 1]) : -1;
        // Both digit positions are passed over, even when they are not hex digits.
        at_ = std::min(at_ + 2, in_.size());
        if (high < 0 || low < 0) return;
        if (skip_ > 0) {
          --skip_;
          return;
        }
        // For example, \'82\'a0 appends two bytes, which DecodePending later decodes together.
        bytes_ += static_cast<char>(high * 16 + low);
        return;
      }
      case u'\\': case u'{': case u'}':
        // An escaped brace or backslash is handled as the literal character it stands for.
        Character(c);
        return;
      case u'~': Text(QString(QChar(0x00A0))); return;
      case u'_': Text(QString(QChar(0x2011))); return;
      // This marks the whole current group as skipped; a known destination word that follows, such
      // as \fonttbl, is handled before the Skip test in Apply and so replaces it.
      case u'*': State().Where = Destination::Skip; return;
      // A backslash followed by a line break is a paragraph break.
      case u'\r': case u'\n': Paragraph(); return;
      default: return;  // \- (optional hyphen) and unknown symbols
    }
  }

  static int Hex(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
  }

  void Text(const QString& text) {
    DecodePending();
    AddText(text);
  }

  void Apply(const QString& w, int n, bool has) {
    GroupState& s = State();
    // A flag word is on when it has no number or a nonzero one: \b turns bold on and \b0 turns it
    // off.
    const bool on = !has || n != 0;
    if (w == u"bin") {
      // Binary data of the given length: passed over unread.
      at_ = std::min(at_ + std::max<qsizetype>(n, 0), in_.size());
      return;
    }
    // Destination words, \ansicpg and \deff take effect in any destination, including skipped
    // groups.
    if (w == u"fonttbl") return Enter(Destination::FontTable);
    if (w == u"colortbl") return Enter(Destination::ColourTable);
    if (IsSkippedDestination(w)) return Enter(Destination::Skip);
    if (w == u"ansicpg") {
      codePage_ = std::max(n, 0);
      return;
    }
    if (w == u"deff") {
      defaultFont_ = n;
      return;
    }
    if (s.Where == Destination::FontTable) return FontTableWord(w, n);
    if (s.Where == Destination::ColourTable) return ColourTableWord(w, n);
    if (s.Where == Destination::Skip) return;
    if (w == u"u") {
      Text(QString(QChar(static_cast<char16_t>(n < 0 ? n + 65536 : n))));
      skip_ = s.UnicodeSkip;
      return;
    }
    if (w == u"uc") {
      s.UnicodeSkip = std::clamp(n, 0, 8);
      return;
    }
    if (w == u"par") return Paragraph();
    if (w == u"line") return Text(QString(QChar(0x2028)));
    if (w == u"tab") return Text(QStringLiteral("\t"));
    if (w == u"emdash") return Text(QString(QChar(0x2014)));
    if (w == u"endash") return Text(QString(QChar(0x2013)));
    if (w == u"bullet") return Text(QString(QChar(0x2022)));
    if (w == u"lquote") return Text(QString(QChar(0x2018)));
    if (w == u"rquote") return Text(QString(QChar(0x2019)));
    if (w == u"ldblquote") return Text(QString(QChar(0x201C)));
    if (w == u"rdblquote") return Text(QString(QChar(0x201D)));
    // Both are called; each ignores the words that are not its own.
    CharacterWord(w, n, has, on);
    ParagraphWord(w, n);
  }

  void CharacterWord(const QString& w, int n, bool has, bool on) {
    GroupState& s = State();
    QTextCharFormat& f = s.Chars;
    const auto change = [&](auto apply) {
      // Pending text is flushed before the format changes, so earlier text keeps the format it was
      // written with.
      FlushText();
      apply();
    };
    if (w == u"plain") {
      change([&] {
        // \plain restores the base format and then applies the \deff font.
        f = base_.Chars;
        s.Font = -1;
        ApplyFont(defaultFont_);
      });
    } else if (w == u"b") {
      change([&] { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    } else if (w == u"i") {
      change([&] { f.setFontItalic(on); });
    } else if (w == u"ul") {
      change([&] { f.setFontUnderline(on); });
    } else if (w == u"ulnone") {
      change([&] { f.setFontUnderline(false); });
    } else if (w == u"strike") {
      change([&] { f.setFontStrikeOut(on); });
    } else if (w == u"protect") {
      change([&] { f.setProperty(kProtectedProperty, on); });
    } else if (w == u"f" && has) {
      change([&] { ApplyFont(n); });
    } else if (w == u"fs" && has) {
      change([&] { f.setFontPointSize(std::clamp(n, 2, kMaxFontSize * 2) / 2.0); });
    } else if (w == u"cf" && has) {
      change([&] {
        // An index of 0, or one outside the table, clears the colour back to automatic.
        if (n > 0 && n < colours_.size()) f.setForeground(colours_[n]);
        else f.clearForeground();
      });
    } else if ((w == u"highlight" || w == u"cb") && has) {
      change([&] {
        if (n > 0 && n < colours_.size()) f.setBackground(colours_[n]);
        else f.clearBackground();
      });
    }
  }

  void ParagraphWord(const QString& w, int n) {
    QTextBlockFormat& p = State().Paragraph;
    // Indents are in twips; the document's unit is the pixel (15 twips).
    const double pixels = std::clamp(n, -1000000, 1000000) / 15.0;
    if (w == u"pard") p = QTextBlockFormat();
    else if (w == u"ql") p.setAlignment(Qt::AlignLeft);
    else if (w == u"qr") p.setAlignment(Qt::AlignRight);
    else if (w == u"qc") p.setAlignment(Qt::AlignHCenter);
    else if (w == u"qj") p.setAlignment(Qt::AlignJustify);
    else if (w == u"li") p.setLeftMargin(pixels);
    else if (w == u"ri") p.setRightMargin(pixels);
    else if (w == u"fi") p.setTextIndent(pixels);
  }

  void ApplyFont(int number) {
    GroupState& s = State();
    const auto font = fonts_.find(number);
    // An unknown font number is ignored and the previous font stays. A known font with an empty
    // name changes only the number, which decides the charset used for decoding.
    if (font == fonts_.end()) return;
    s.Font = number;
    if (!font->second.Name.isEmpty()) s.Chars.setFontFamilies({font->second.Name});
  }

  void Enter(Destination where) {
    // Text pending before the destination word still goes to the previous destination; in a font
    // table no entry is open until \f starts one.
    FlushText();
    State().Where = where;
    if (where == Destination::FontTable) fontNumber_ = -1;
  }

  void FontTableWord(const QString& w, int n) {
    if (w == u"f") {
      // A new \f ends the previous entry with the bytes collected so far; fonts_[n] creates the
      // entry with the default charset.
      EndFontEntry();
      fontNumber_ = n;
      fonts_[n];
    } else if (w == u"fcharset" && fontNumber_ >= 0) {
      fonts_[fontNumber_].Charset = n;
    }
  }

  // The name of the font being defined: its text up to ";".
  void EndFontEntry() {
    if (fontNumber_ < 0 || bytes_.isEmpty()) {
      bytes_.clear();
      return;
    }
    Font& font = fonts_[fontNumber_];
    // The name is decoded with the entry's own charset, so a double-byte font name written as \'hh
    // escapes comes out whole.
    QString name = DecodeBytes(bytes_, CodePage(font.Charset));
    bytes_.clear();
    const qsizetype end = name.indexOf(u';');
    if (end >= 0) name.truncate(end);
    font.Name = name.trimmed();
  }

  void ColourTableWord(const QString& w, int n) {
    const int v = std::clamp(n, 0, 255);
    if (w == u"red") colour_.setRed(v);
    else if (w == u"green") colour_.setGreen(v);
    else if (w == u"blue") colour_.setBlue(v);
  }

  int CodePage(int charset) const {
    const int page = CodePageOfCharset(charset);
    // The charset's page comes first, then \ansicpg, then 1252.
    return page != 0 ? page : (codePage_ != 0 ? codePage_ : 1252);
  }

  void DecodePending() {
    if (bytes_.isEmpty()) return;
    const GroupState& s = State();
    // Font-table bytes are left in place for EndFontEntry; in any other destination that is not
    // text they are discarded.
    if (s.Where == Destination::FontTable) return;
    if (s.Where != Destination::Text) {
      bytes_.clear();
      return;
    }
    const auto font = fonts_.find(s.Font >= 0 ? s.Font : defaultFont_);
    // A font number not in the table gives charset 1, and so the document's code page.
    const int charset = font != fonts_.end() ? font->second.Charset : 1;
    pending_ += DecodeBytes(bytes_, CodePage(charset));
    bytes_.clear();
  }

  void AddText(const QString& text) {
    if (State().Where == Destination::Text) pending_ += text;
  }

  // Inserts the decoded text with the group's character format.
  void FlushText() {
    if (State().Where == Destination::FontTable) {
      // Bytes with no ";" yet are kept, so a font name can continue after a nested group.
      if (bytes_.contains(';')) EndFontEntry();
      return;
    }
    DecodePending();
    if (pending_.isEmpty()) return;
    // A paragraph takes the paragraph format in force where its text is.
    cursor_.setBlockFormat(State().Paragraph);
    cursor_.insertText(pending_, State().Chars);
    pending_.clear();
  }

  void Paragraph() {
    if (State().Where != Destination::Text) return;
    FlushText();
    // An empty block (length 1 is just its separator) received no format from a flush, so it is
    // given the current one here.
    if (cursor_.block().length() <= 1) cursor_.setBlockFormat(State().Paragraph);
    cursor_.insertBlock(State().Paragraph, State().Chars);
  }

  // A reference only: the RTF text must outlive the reader, which exists only inside ReadRtf.
  const QString& in_;
  qsizetype at_ = 0;
  QTextCursor cursor_;
  GroupState base_;
  std::vector<GroupState> groups_;
  int depth_ = 0;
  bool finished_ = false;
  int skip_ = 0;
  // Undecoded bytes of the current run, and the decoded text still waiting to be inserted with the
  // current character format.
  QByteArray bytes_;
  QString pending_;
  // 0 until \ansicpg is read; the default font number is 0 until \deff is read.
  int codePage_ = 0;
  int defaultFont_ = 0;
  std::map<int, Font> fonts_;
  // The font-table entry being defined, or -1.
  int fontNumber_ = -1;
  QList<QColor> colours_;
  // The colour-table entry being built, pushed onto colours_ at each ";".
  QColor colour_ = QColor(0, 0, 0);
};

}  // namespace

// The match is case-sensitive and allows nothing before the brace, not even whitespace.
bool LooksLikeRtf(const QString& text) { return text.startsWith(QStringLiteral("{\\rtf")); }

void ReadRtf(const QString& rtf, QTextDocument& document) {
  RtfReader reader(rtf, document);
  reader.Read();
}

}  // namespace vesko
