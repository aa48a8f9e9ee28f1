// The RTF writer. Formats are written as changes from the previous text run; each paragraph
// starts from \pard with its own alignment and indents. Paragraphs are separated by \par, so the
// document reads back with the same paragraphs (no empty one at the end).
#include "dialogs/rtf_writer.h"

#include <QTextBlock>
#include <QTextFragment>
#include <cmath>

#include "base/codec.h"
#include "dialogs/rtf_reader.h"

namespace vesko {
namespace {

struct Run {
  int Font = 0;
  int HalfPoints = 24;
  bool Bold = false, Italic = false, Underline = false, Strike = false, Protected = false;
  int Colour = 0;  // index in the colour table (0 automatic)
};

// True when the character's code-page bytes read back as the character: a two-byte code, or a
// half-width katakana byte. Other single bytes above ASCII (the code page's own controls) would
// be taken as the first byte of a pair by a reader.
bool ReadsBack(QChar c, int code) {
  if (c.isSurrogate() || code < 0x80) return false;
  if (code <= 0xFF) return code >= 0xA1 && code <= 0xDF;
  QByteArray bytes;
  bytes.append(static_cast<char>(code >> 8));
  bytes.append(static_cast<char>(code & 0xFF));
  return DecodeCp932(bytes) == QString(c);
}

// Text as RTF: code-page characters as \'hh bytes, others as \uN with "?" after.
QString Escaped(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
      out += u'\\';
      out += c;
    } else if (u == u'\t') {
      out += QStringLiteral("\\tab ");
    } else if (u == 0x2028 || u == u'\n') {
      out += QStringLiteral("\\line ");
    } else if (u >= 0x20 && u < 0x7F) {
      out += c;
    } else if (const int code = Cp932Code(c); ReadsBack(c, code)) {
      if (code > 0xFF) out += QStringLiteral("\\'%1").arg(code >> 8, 2, 16, QChar(u'0'));
      out += QStringLiteral("\\'%1").arg(code & 0xFF, 2, 16, QChar(u'0'));
    } else {
      out += QStringLiteral("\\u%1?").arg(static_cast<int16_t>(u));
    }
  }
  return out;
}

class RtfWriter {
 public:
  explicit RtfWriter(const QTextDocument& document) : document_(document) {}

  QString Write() {
    defaultFamily_ = document_.defaultFont().family();
    fonts_ << defaultFamily_;
    colours_ << QColor();
    QString body;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
      if (block != document_.begin()) body += QStringLiteral("\\par\r\n");
      body += Paragraph(block.blockFormat());
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid()) continue;
        body += Changes(RunOf(fragment.charFormat()));
        body += Escaped(fragment.text());
      }
    }
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1041{\\fonttbl");
    for (int i = 0; i < fonts_.size(); ++i)
      out += QStringLiteral("{\\f%1\\fnil\\fcharset128 %2;}").arg(i).arg(Escaped(fonts_[i]));
    out += QStringLiteral("}\r\n");
    if (colours_.size() > 1) {
      out += QStringLiteral("{\\colortbl ;");
      for (int i = 1; i < colours_.size(); ++i)
        out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(colours_[i].red()).arg(colours_[i].green()).arg(colours_[i].blue());
      out += QStringLiteral("}\r\n");
    }
    out += QStringLiteral("\\viewkind4\\uc1") + body + QStringLiteral("\r\n}\r\n");
    return out;
  }

 private:
  QString Paragraph(const QTextBlockFormat& format) {
    QString out = QStringLiteral("\\pard");
    const Qt::Alignment align = format.alignment();
    if (align & Qt::AlignHCenter) out += QStringLiteral("\\qc");
    else if (align & Qt::AlignRight) out += QStringLiteral("\\qr");
    else if (align & Qt::AlignJustify) out += QStringLiteral("\\qj");
    // Indents in twips, 15 to the pixel.
    if (format.leftMargin() != 0) out += QStringLiteral("\\li%1").arg(std::lround(format.leftMargin() * 15));
    if (format.rightMargin() != 0) out += QStringLiteral("\\ri%1").arg(std::lround(format.rightMargin() * 15));
    if (format.textIndent() != 0) out += QStringLiteral("\\fi%1").arg(std::lround(format.textIndent() * 15));
    // Each paragraph starts from plain characters, and its first run's formats are written in full.
    written_ = false;
    return out + QStringLiteral("\\plain");
  }

  Run RunOf(const QTextCharFormat& format) {
    Run run;
    const QStringList families = format.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? defaultFamily_ : families.first();
    run.Font = static_cast<int>(fonts_.indexOf(family));
    if (run.Font < 0) {
      run.Font = static_cast<int>(fonts_.size());
      fonts_ << family;
    }
    double points = format.fontPointSize() > 0 ? format.fontPointSize() : document_.defaultFont().pointSizeF();
    if (points <= 0) points = 12;  // a font sized in pixels only
    run.HalfPoints = static_cast<int>(std::lround(points * 2));
    run.Bold = format.fontWeight() >= QFont::Bold;
    run.Italic = format.fontItalic();
    run.Underline = format.fontUnderline();
    run.Strike = format.fontStrikeOut();
    run.Protected = format.property(kProtectedProperty).toBool();
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush) {
      const QColor colour = format.foreground().color();
      run.Colour = static_cast<int>(colours_.indexOf(colour));
      if (run.Colour < 0) {
        run.Colour = static_cast<int>(colours_.size());
        colours_ << colour;
      }
    }
    return run;
  }

  QString Changes(const Run& run) {
    QString out;
    const bool all = !written_;
    const auto flag = [&](bool now, bool was, const char* word) {
      if (all ? now : now != was) out += QStringLiteral("\\%1%2").arg(QLatin1String(word), now ? QString() : QStringLiteral("0"));
    };
    if (all || run.Font != last_.Font) out += QStringLiteral("\\f%1").arg(run.Font);
    if (all || run.HalfPoints != last_.HalfPoints) out += QStringLiteral("\\fs%1").arg(run.HalfPoints);
    if (all ? run.Colour != 0 : run.Colour != last_.Colour) out += QStringLiteral("\\cf%1").arg(run.Colour);
    flag(run.Bold, last_.Bold, "b");
    flag(run.Italic, last_.Italic, "i");
    flag(run.Underline, last_.Underline, "ul");
    flag(run.Strike, last_.Strike, "strike");
    flag(run.Protected, last_.Protected, "protect");
    last_ = run;
    written_ = true;
    return out.isEmpty() ? out : out + u' ';
  }

  const QTextDocument& document_;
  QString defaultFamily_;
  QStringList fonts_;
  QList<QColor> colours_;
  Run last_;
  bool written_ = false;
};

}  // namespace

QString WriteRtf(const QTextDocument& document) { return RtfWriter(document).Write(); }

}  // namespace vesko
