// Virtual-key codes of Qt key events and the key names built from them.
#include "objects/key_names.h"

#include <QKeyEvent>

namespace vesko {
namespace {

// Pairs a Qt key value with the code it reports.
struct KeyCode {
  int Key;
  int Code;
};

// Keys that are no characters.
constexpr KeyCode kNamedKeys[] = {
    {Qt::Key_Backspace, 8},  {Qt::Key_Tab, 9},        {Qt::Key_Backtab, 9},     {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},     {Qt::Key_Shift, 16},     {Qt::Key_Control, 17},    {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},     {Qt::Key_CapsLock, 20},  {Qt::Key_Kanji, 25},      {Qt::Key_Escape, 27},
    {Qt::Key_Henkan, 28},    {Qt::Key_Muhenkan, 29},  {Qt::Key_Space, 32},      {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},  {Qt::Key_End, 35},       {Qt::Key_Home, 36},       {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},        {Qt::Key_Right, 39},     {Qt::Key_Down, 40},       {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},    {Qt::Key_Delete, 46},    {Qt::Key_Meta, 91},       {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},  {Qt::Key_ScrollLock, 145}, {Qt::Key_Hiragana_Katakana, 242},
    {Qt::Key_Zenkaku_Hankaku, 244}, {Qt::Key_Zenkaku, 244}, {Qt::Key_Hankaku, 243},
};

// Characters by the key that types them on the 106-key layout (shifted or not).
int CharacterCode(char16_t c, bool keypad) {
  // Keypad digits and operators have their own codes only with the keypad modifier: keypad '3'
  // gives 99. Other keypad characters fall through to the main-keyboard mapping.
  if (keypad) {
    if (c >= u'0' && c <= u'9') return 96 + (c - u'0');
    switch (c) {
      case u'*': return 106;
      case u'+': return 107;
      case u'-': return 109;
      case u'.': return 110;
      case u'/': return 111;
      default: break;
    }
  }
  // Lower-case letters report their upper-case code ('a' gives 65). Upper-case letters and digits
  // are their own character codes.
  if (c >= u'a' && c <= u'z') return c - u'a' + 65;
  if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) return c;
  // A shifted character shares its key's code: '!' gives 49, the same as '1', and ':' and '*' both
  // give 186. Characters that are not listed give 0.
  switch (c) {
    case u'!': return 49;
    case u'"': return 50;
    case u'#': return 51;
    case u'$': return 52;
    case u'%': return 53;
    case u'&': return 54;
    case u'\'': return 55;
    case u'(': return 56;
    case u')': return 57;
    case u':': case u'*': return 186;
    case u';': case u'+': return 187;
    case u',': case u'<': return 188;
    case u'-': case u'=': return 189;
    case u'.': case u'>': return 190;
    case u'/': case u'?': return 191;
    case u'@': case u'`': return 192;
    case u'[': case u'{': return 219;
    case u'\\': case u'|': case u'¥': return 220;
    case u']': case u'}': return 221;
    case u'^': case u'~': return 222;
    case u'_': return 226;
    default: return 0;
  }
}

}  // namespace

int VirtualKeyCode(const QKeyEvent& event) {
  const int key = event.key();
  // F1 to F24 are consecutive codes from 112: F5 gives 116. They are checked before the table.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
  for (const KeyCode& named : kNamedKeys)
    if (named.Key == key) return named.Code;
  const bool keypad = event.modifiers() & Qt::KeypadModifier;
  // Printable ASCII key values go through the character mapping. Qt reports letter keys with
  // upper-case values, so the A key gives 65.
  if (key >= 0x20 && key <= 0x7E) return CharacterCode(static_cast<char16_t>(key), keypad);
  if (key == Qt::Key_yen) return 220;
  const QString text = event.text();
  // Other keys fall back to the single character the event typed. No character, or more than one,
  // gives 0.
  return text.size() == 1 ? CharacterCode(text[0].unicode(), keypad) : 0;
}

int ModifierBits(const QKeyEvent& event) {
  const Qt::KeyboardModifiers m = event.modifiers();
  // Bit 1 is shift, 2 control and 4 alt; other modifiers are not counted.
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

QString KeyName(int code, int modifiers) {
  QString name;
  // Digits and capitals (47 to 90) name themselves. Codes 186 to 191 map down by 144, so 186 gives
  // '*'. Codes 192 to 223 map down by 128, so 192 gives '@'. Any other code is named by its
  // decimal number, e.g. F1 gives "112".
  if (code >= 47 && code <= 90) name = QChar(code);
  else if (code >= 186 && code <= 191) name = QChar(code - 144);
  else if (code >= 192 && code <= 223) name = QChar(code - 128);
  else if (code == 13) name = QStringLiteral("エンター");
  else if (code == 8) name = QStringLiteral("BackSpace");
  else if (code == 9) name = QStringLiteral("Tab");
  else if (code == 226) name = QStringLiteral("_");
  else name = QString::number(code);
  // Shift is prefixed first, then alt, with control outermost, so all three give
  // "コントロール＋オルト＋シフト＋A". A modifier key's own code does not get its own prefix.
  if ((modifiers & 1) && code != 16) name = QStringLiteral("シフト＋") + name;
  if ((modifiers & 4) && code != 18) name = QStringLiteral("オルト＋") + name;
  if ((modifiers & 2) && code != 17) name = QStringLiteral("コントロール＋") + name;
  return name;
}

}  // namespace vesko
