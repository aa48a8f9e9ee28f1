// Writing a text document as RTF: code page 932, every font with the Japanese character set,
// characters of the code page as \'hh bytes and the others as \uN with "?" for readers that do
// not know it, a colour table, character formats and paragraph alignment and indents.
#pragma once
#include <QString>
#include <QTextDocument>

namespace vesko {

QString WriteRtf(const QTextDocument& document);

}  // namespace vesko
