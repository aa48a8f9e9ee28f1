// Desktop font names and their installed stand-ins.
#include "objects/control_fonts.h"

#include <QHash>
#include <QSet>

#include "base/fold_key.h"

namespace vesko {
namespace {

struct StandIn {
  const char16_t* Name;
  bool Proportional;
  bool Serif;
};

// Names compare in folded form, so ＭＳ ゴシック, MS ゴシック and ＭＳ　ゴシック are one name.
constexpr StandIn kStandIns[] = {
    {u"ＭＳ ゴシック", false, false}, {u"ＭＳ Ｐゴシック", true, false}, {u"ＭＳ 明朝", false, true},
    {u"ＭＳ Ｐ明朝", true, true},     {u"ＭＳ ＵＩ Gothic", true, false}, {u"MS Gothic", false, false},
    {u"MS PGothic", true, false},     {u"MS Mincho", false, true},         {u"MS PMincho", true, true},
    {u"メイリオ", true, false},       {u"Meiryo", true, false},            {u"Meiryo UI", true, false},
    {u"游ゴシック", true, false},     {u"Yu Gothic", true, false},         {u"游明朝", true, true},
    {u"Yu Mincho", true, true},       {u"ＨＧ丸ｺﾞｼｯｸM-PRO", true, false}, {u"Osaka", true, false},
};

// Without the serif family installed, Gothic stands in for Mincho rather than a Latin font.
QStringList StandInFamilies(const StandIn& font) {
  if (font.Serif)
    return font.Proportional ? QStringList{QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho"),
                                           QStringLiteral("IPAPGothic")}
                             : QStringList{QStringLiteral("IPAMincho"), QStringLiteral("IPAGothic")};
  return {font.Proportional ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic")};
}

const StandIn* FindStandIn(const QString& name) {
  static const QHash<QString, const StandIn*> byKey = [] {
    QHash<QString, const StandIn*> map;
    for (const StandIn& font : kStandIns) map.insert(FoldKey(QString::fromUtf16(font.Name)), &font);
    return map;
  }();
  return byKey.value(FoldKey(name), nullptr);
}

}  // namespace

void SetFontFamily(QFont& font, const QString& name) {
  // The substitution is registered for the spelling the script used, once per spelling.
  static QSet<QString> registered;
  if (const StandIn* standIn = FindStandIn(name); standIn && !registered.contains(name)) {
    QFont::insertSubstitutions(name, StandInFamilies(*standIn));
    registered.insert(name);
  }
  font.setFamilies({name});
}

double FontPoints(const QFont& font) {
  if (font.pointSizeF() > 0) return font.pointSizeF();
  return font.pixelSize() * 72.0 / 96.0;
}

}  // namespace vesko
