// Web pages for other layers (the browser control): fetched over http or https with the same
// limits and checks as the network commands, reporting nothing.
#pragma once
#include <QByteArray>
#include <QString>

namespace vesko {

// The body of the page at an http or https address; `ok` false (and nothing) when it cannot be had.
QByteArray FetchWebPage(const QString& address, bool& ok);

}  // namespace vesko
