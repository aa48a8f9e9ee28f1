// Packed script files (".vsx"), the form in which a packaged program carries further scripts
// for 参照 and 実行: each line's characters reversed, lines joined by a control character,
// thirteen frequent texts of the language each replaced by a control character of its own;
// stored in CP932 (UTF-8 with a byte-order mark when the script holds a character CP932 lacks),
// padded with zero bytes to a multiple of four, then scrambled: the bytes in reverse order and
// every second byte passed through a fixed byte transform. It hides a script from a casual look;
// it is no protection.
#pragma once
#include <QByteArray>
#include <QString>

namespace vesko {

QByteArray EncodePackedScript(const QString& script);
// The script text with CR LF line breaks.
QString DecodePackedScript(const QByteArray& packed);

}  // namespace vesko
