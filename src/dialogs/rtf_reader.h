// Reading RTF into a text document: the subset rich-text boxes write and read (code pages and
// font character sets, \'hh bytes and \uN characters, fonts, colours, bold, italic, underline,
// strike-through, sizes, paragraphs with alignment and indents, protected text). Anything else
// is skipped. Bad input (unbalanced braces, huge numbers, deep nesting, cut-off escapes) loads as
// far as it reads soundly; the reader never fails.
#pragma once
#include <QString>
#include <QTextDocument>
#include <QTextFormat>

namespace vesko {

// Character formats of protected text carry this property (true).
constexpr int kProtectedProperty = QTextFormat::UserProperty + 1;

// Replaces the document's content with the RTF text. Characters beyond ASCII in `rtf` itself are
// taken as they are.
void ReadRtf(const QString& rtf, QTextDocument& document);

// True when the text starts as RTF does ("{\rtf").
bool LooksLikeRtf(const QString& text);

}  // namespace vesko
