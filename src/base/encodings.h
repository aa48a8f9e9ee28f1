// Byte-level conversions of texts: EUC-JP, ISO-2022-JP and UTF-8 built over the code-page
// bytes, Base64, form-style URL encoding, decimal byte lists, CSV and the simple substitution
// cipher. All are pure: nothing here reports or touches files.
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace vesko {

// An encoding word as scripts write it: upper-cased and made full-width, so "euc", "EUC" and
// "ＥＵＣ" compare equal.
QString FoldEncodingWord(const QString& word);

enum class TextEncoding { CodePage, Euc, Jis, Utf8 };
// "ＥＵＣ", "ＪＩＳ", "ＵＴＦ８" of a folded word; nullopt for any other.
std::optional<TextEncoding> EncodingOfWord(const QString& folded);

QString EucToText(const QByteArray& bytes);
QByteArray TextToEuc(const QString& text);
QString JisToText(const QByteArray& bytes);
QByteArray TextToJis(const QString& text);
// Undecodable bytes become `replacement` each (nothing when it is empty).
QString Utf8ToText(const QByteArray& bytes, const QString& replacement);
QByteArray TextToUtf8(const QString& text);

QString DecodeBytes(const QByteArray& bytes, TextEncoding encoding);
QByteArray EncodeText(const QString& text, TextEncoding encoding);

// Base64 in lines of 72 characters, each ended by CR LF; empty bytes give an empty text.
QString Base64Encode(const QByteArray& bytes);
// Reads up to the first "=", skipping characters outside the alphabet.
QByteArray Base64Decode(const QString& text);

QString UrlEncode(const QByteArray& bytes);

// Bytes as decimal values joined with ","; and back (a non-numeric item gives 0).
QString BytesToList(const QByteArray& bytes);
QByteArray ListToBytes(const QString& list);
// One item of such a list: its value modulo 256, or 0 when it is not numeric.
char ByteOfItem(const QString& item);

// CSV text to list text (rows by CR LF, items by ",") and back.
QString FromCsv(const QString& text);
QString ToCsv(const QString& text);

// The substitution of "簡易符号化": each code x becomes key - x + a fixed constant, so applying
// it twice with one key gives the text back. nullopt when a code falls outside the code page.
std::optional<QString> SimpleCipher(const QString& text, int key);

}  // namespace vesko
