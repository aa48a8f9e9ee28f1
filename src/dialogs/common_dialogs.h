// The common dialogs of the run (開くファイル, 保存するファイル, フォルダ, 色, フォント, ページ
// 設定) opened by 選択, with their settings and results read and set as the properties of the
// object 選択ウィンドウ. The dialogs themselves go through the prompt interface: Qt's dialogs on a
// desktop, one line of standard input in console mode.
#pragma once
#include <QString>

#include "base/colours.h"

namespace vesko {

struct CommonDialogState {
  QString DialogTitle;
  QString Filter;  // "説明|*.txt|…", kept as written
  int32_t Flags = 0;
  bool Cancel = false;
  QString FileName;
  Colour Color = 0;
  Colour CustColors[16];
  QString FontName;
  float FontSize = 0;
  bool FontBold = false, FontItalic = false, FontUnderline = false, FontStrikethrough = false;
  int32_t PrintMargins[4] = {10, 10, 10, 10};  // left, top, right, bottom
  QString SelectedPrinter;

  CommonDialogState();
};

// The run's one dialog object, made on first use.
CommonDialogState& CommonDialog();

}  // namespace vesko
