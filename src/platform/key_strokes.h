// Key sequences in the send-keys notation of 入力: characters stand for themselves, {ENTER},
// {TAB}, {F5}, {LEFT 3} … name keys, ~ is Enter, and +, ^ and % hold Shift, Ctrl and Alt for
// the next key or the keys of a (group).
#pragma once
#include <QString>
#include <vector>

namespace vesko {

struct KeyStroke {
  enum class Named { None, Enter, Tab, Escape, Backspace, Delete, Insert, Up, Down, Left, Right, Home, End,
                     PageUp, PageDown, Function };
  Named Key = Named::None;
  int Function = 0;  // 1 … 16 for Named::Function
  QChar Character;   // for Named::None
  bool Shift = false, Control = false, Alt = false;
};

// The strokes of a sequence; false (with `error` set to the offending part) when it is malformed.
bool ParseKeyStrokes(const QString& keys, std::vector<KeyStroke>& strokes, QString& error);

// Sends strokes to a window of another program on the X server, found by its window title or
// process number, through the XTest extension. False with `error` set when there is no X server,
// no XTest, or no such window.
bool SendStrokesToOtherProgram(const std::vector<KeyStroke>& strokes, const QString& target, QString& error);

}  // namespace vesko
