/*
 * Keeps a fixed table of plug-in words and their class names, hands it out whole, and tests a name
 * against it by comparing folded keys.
 */
#include "base/plugin_words.h"

#include "base/fold_key.h"

namespace vesko {
namespace {

constexpr PluginWord kPluginWords[] = {
    {u"メール", u"VeskExtra.MailClass"},        {u"スージー", u"VeskExtra.Susie"},
    {u"エクセル", u"VeskExtra.OfficeExcel"},    {u"ワード", u"VeskExtra.OfficeWord"},
    {u"ＣＰＵ", u"VeskExtra.InfoCPU"},          {u"ＦＴＰ", u"VeskExtra.FTP"},
    {u"バイナリ操作", u"VeskExtra.Binary"},     {u"ファイル情報", u"VeskExtra.File"},
    {u"メモリ", u"VeskExtra.InfoMemory"},       {u"マウスカーソル", u"VeskExtra.Mouse"},
    {u"ダイレクト３Ｄ", u"VeskDirectX.Dx3DVesk"}, {u"ダイレクトサウンド", u"VeskDirectX.DxSdVesk"},
};

}  // namespace

std::span<const PluginWord> BuiltinPluginWords() { return kPluginWords; }

bool IsBuiltinPluginWord(const QString& name) {
  // The name is trimmed and folded once, before the loop.
  const QString key = FoldKey(name.trimmed());
  // A linear scan over the twelve rows, folding each row's word again on every call.
  for (const PluginWord& row : kPluginWords)
    if (key == FoldKey(QString::fromUtf16(row.Word))) return true;
  return false;
}

}  // namespace vesko
