// Parsing the send-keys notation.
#include "platform/key_strokes.h"

#include <QHash>

namespace vesko {
namespace {

struct Name {
  const char* Text;
  KeyStroke::Named Key;
};

constexpr Name kNames[] = {
    {"ENTER", KeyStroke::Named::Enter},     {"TAB", KeyStroke::Named::Tab},
    {"ESC", KeyStroke::Named::Escape},      {"ESCAPE", KeyStroke::Named::Escape},
    {"BS", KeyStroke::Named::Backspace},    {"BKSP", KeyStroke::Named::Backspace},
    {"BACKSPACE", KeyStroke::Named::Backspace}, {"DEL", KeyStroke::Named::Delete},
    {"DELETE", KeyStroke::Named::Delete},   {"INS", KeyStroke::Named::Insert},
    {"INSERT", KeyStroke::Named::Insert},   {"UP", KeyStroke::Named::Up},
    {"DOWN", KeyStroke::Named::Down},       {"LEFT", KeyStroke::Named::Left},
    {"RIGHT", KeyStroke::Named::Right},     {"HOME", KeyStroke::Named::Home},
    {"END", KeyStroke::Named::End},         {"PGUP", KeyStroke::Named::PageUp},
    {"PGDN", KeyStroke::Named::PageDown},
};

bool ReadBraced(const QString& inner, KeyStroke& stroke, int& repeat) {
  QString name = inner;
  repeat = 1;
  // "{LEFT 3}": a key and how often; "{ }" is a blank itself.
  if (const int blank = inner.lastIndexOf(u' '); blank > 0) {
    bool ok = false;
    repeat = inner.mid(blank + 1).toInt(&ok);
    if (!ok || repeat < 0 || repeat > 10000) return false;
    name = inner.left(blank);
  }
  if (name.size() == 1) {
    stroke.Character = name[0];
    return true;
  }
  const QString upper = name.toUpper();
  for (const Name& n : kNames)
    if (upper == QLatin1String(n.Text)) {
      stroke.Key = n.Key;
      return true;
    }
  if (upper.startsWith(u'F')) {
    bool ok = false;
    const int f = upper.mid(1).toInt(&ok);
    if (ok && f >= 1 && f <= 16) {
      stroke.Key = KeyStroke::Named::Function;
      stroke.Function = f;
      return true;
    }
  }
  return false;
}

}  // namespace

bool ParseKeyStrokes(const QString& keys, std::vector<KeyStroke>& strokes, QString& error) {
  bool shift = false, control = false, alt = false;
  bool group = false;
  bool groupShift = false, groupControl = false, groupAlt = false;
  for (int i = 0; i < keys.size(); ++i) {
    const QChar c = keys[i];
    if (c == u'+' || c == u'^' || c == u'%') {
      (c == u'+' ? shift : c == u'^' ? control : alt) = true;
      continue;
    }
    if (c == u'(') {
      group = true;
      groupShift = shift;
      groupControl = control;
      groupAlt = alt;
      shift = control = alt = false;
      continue;
    }
    if (c == u')' && group) {
      group = false;
      continue;
    }
    KeyStroke stroke;
    int repeat = 1;
    if (c == u'{') {
      // "{}}" and "{{}" name the braces themselves.
      int close = keys.indexOf(u'}', i + 2);
      if (close < 0) {
        error = keys.mid(i);
        return false;
      }
      if (!ReadBraced(keys.mid(i + 1, close - i - 1), stroke, repeat)) {
        error = keys.mid(i, close - i + 1);
        return false;
      }
      i = close;
    } else if (c == u'~') {
      stroke.Key = KeyStroke::Named::Enter;
    } else {
      stroke.Character = c;
    }
    stroke.Shift = shift || (group && groupShift);
    stroke.Control = control || (group && groupControl);
    stroke.Alt = alt || (group && groupAlt);
    for (int n = 0; n < repeat; ++n) strokes.push_back(stroke);
    shift = control = alt = false;
  }
  return true;
}

}  // namespace vesko
