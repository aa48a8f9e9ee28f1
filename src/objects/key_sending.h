// 入力: keys in the send-keys notation for the active application. This program's own windows
// get them as Qt key events; another program's window gets them through the X server.
#pragma once
#include <QString>

namespace vesko {

// `target`: empty for the active application, or a window title or process number to activate.
void SendKeys(const QString& keys, const QString& target);

}  // namespace vesko
