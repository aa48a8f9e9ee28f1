// Console input and output.
#include "platform/console_io.h"

#include <poll.h>
#include <unistd.h>
#include <iostream>
#include <string>

namespace vesko {

void WriteConsoleLine(const QString& text, FILE* stream) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, bytes.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

// getline splits only at "\n", so a trailing "\r" is removed as well: "yes\r\n" gives "yes".
std::optional<QString> ReadConsoleLine() {
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

// Text already buffered by std::cin cannot be seen by poll, so the buffer is checked first; poll
// with a zero timeout then checks the descriptor.
bool ConsoleInputReady() {
  if (std::cin.rdbuf()->in_avail() > 0) return true;
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  return ::poll(&fd, 1, 0) > 0;
}

}  // namespace vesko
