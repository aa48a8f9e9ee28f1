// The built-in plug-in class "VeskExtra.FTP" (the plug-in word ＦＴＰ): downloads, uploads and
// folder listings over FTP, written on the plug-in interface like any outside plug-in.
//   ⟦「ftp://host/a.txt」を「a.txt」にダウンロード⟧, ⟦「a.txt」を「ftp://host/up/」にアップロード⟧,
//   ⟦ＦＴＰのユーザーは「u」⟧, ⟦ＦＴＰのパスワードは「p」⟧ (never read back), ⟦ＦＴＰのパッシブは0⟧,
//   ⟦ＦＴＰの一覧（「ftp://host/folder/」）⟧: the names, one a line.
#pragma once
#include "include/vesko_plugin.h"

namespace vesko {

const vesko_plugin_class* FtpPluginClass();

}  // namespace vesko
