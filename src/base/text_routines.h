// Text routines shared by the parser, the evaluator and most handlers: scanning outside
// brackets, cutting between markers, list texts and their escapes, paths.
// Positions are 1-based and count UTF-16 units, one unit per character of the language; 0 means
// "not found". Every routine is pure and never reports anything.
#pragma once
#include <QString>
#include <QStringList>

namespace vesko {

// Bracket kinds, as pairs of opening and closing characters.
extern const QString kOpenParenQuote;    // （「
extern const QString kCloseParenQuote;   // ）」
extern const QString kOpenAll;           // （(［「
extern const QString kCloseAll;          // ）)］」

bool IsInsideBrackets(const QString& text, int position, const QString& opens, const QString& closes);

// Next occurrence of `search` starting after `position`, outside （） and 「」.
int FindNextOutside(const QString& text, const QString& search, int position);
// Next occurrence after `position` outside the given bracket kinds.
int FindNextOutsideOf(const QString& text, const QString& search, int position, const QString& opens,
                      const QString& closes);
// Last occurrence starting at or before `position` (-1: end of text), outside （） () ［］ 「」.
int FindLastOutside(const QString& text, const QString& search, int position);
// Next "," after `position` outside （） and 「」; with `normalise`, "、" and "，" count too.
int NextSeparator(const QString& text, int position, bool normalise);
void NormalizeCommas(QString& text);

// Pieces between top-level separators, as written; the engine evaluates them where needed.
QStringList SplitOutside(const QString& text, const QString& separator);
// The items of a list text as written: only the first search counts "、" and "，" as separators.
QStringList SplitListPieces(const QString& text);
// Pieces escaped as list items; a single piece stays as written.
QStringList AsListItems(QStringList pieces);
// The items of a list text, escaped as list items (AsListItems of SplitListPieces).
QStringList SplitToList(const QString& text);
QString TextBetween(const QString& text, const QString& opening, const QString& closing, int position);
QString SliceBetween(const QString& text, int position, const QString& opening, const QString& closing,
                     bool always);
int CountOf(const QString& text, const QString& search);
int NthPosition(const QString& text, const QString& search, int n);
QString DropRight(const QString& text, int n);
QString StripPair(const QString& text, QChar opening, QChar closing);

QString EscapeListItem(const QString& text);
QString UnescapeListItem(const QString& text);
QString JoinList(const QStringList& items, const QString& separator);
QStringList SplitNumberList(const QString& text);

double ToNumber(const QString& text);
int IndexByName(const QString& text, const QStringList& names);
QString NameByIndex(const QString& number, const QStringList& names);

enum class CharRange { Katakana = 16, Hiragana = 32 };
bool AllInRange(const QString& text, CharRange kind);

QString FolderOf(const QString& path);
QString WithBackslash(const QString& path);
QString FileNameOf(const QString& path);
QString ExtensionOf(const QString& path);
QString CutAtNul(const QString& text);

// Blanks (U+0020) removed at both ends, as the language trims.
QString TrimBlanks(const QString& text);

// Full-width ASCII letters, digits and signs and the full-width blank become half-width.
QString ToHalfWidthAscii(const QString& text);

// A word argument as written or quoted (⟦常に手前⟧, ⟦「常に手前」⟧), compared as written.
bool WordIs(const QString& text, QStringView word);

}  // namespace vesko
