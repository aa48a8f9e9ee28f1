// Key folding: the one comparison form of names written in any letter case or character width.
#include "base/fold_key.h"

namespace vesko {
namespace {

// Half-width katakana U+FF61..U+FF9F to full-width, without voicing marks.
constexpr char16_t kHalfKana[] =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";

bool NeedsFolding(const QString& key) {
  for (QChar c : key) {
    char16_t u = c.unicode();
    if ((u >= u'A' && u <= u'Z') || u >= 0x80) return true;
  }
  return false;
}

}  // namespace

QString FoldKey(const QString& key) {
  if (!NeedsFolding(key)) return key;
  QString out;
  out.reserve(key.size());
  for (qsizetype i = 0; i < key.size(); ++i) {
    char16_t u = key[i].unicode();
    if (u >= 0xFF01 && u <= 0xFF5E) {
      u = static_cast<char16_t>(u - 0xFEE0);
    } else if (u == 0x3000) {
      u = u' ';
    } else if (u >= 0xFF61 && u <= 0xFF9F) {
      char16_t full = kHalfKana[u - 0xFF61];
      char16_t next = i + 1 < key.size() ? key[i + 1].unicode() : 0;
      // A voicing mark after a kana joins it, as in its full-width form.
      if (next == 0xFF9E && ((full >= u'カ' && full <= u'ト' && full != u'ッ') || (full >= u'ハ' && full <= u'ホ'))) {
        full = static_cast<char16_t>(full + 1);
        ++i;
      } else if (next == 0xFF9E && full == u'ウ') {
        full = u'ヴ';
        ++i;
      } else if (next == 0xFF9F && full >= u'ハ' && full <= u'ホ') {
        full = static_cast<char16_t>(full + 2);
        ++i;
      }
      u = full;
    }
    out += QChar(u);
  }
  return out.toLower();
}

}  // namespace vesko
