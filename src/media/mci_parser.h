// The media command strings ("open "a.mid" type sequencer alias midifile", "status x mode"): a
// verb, a device name and keywords, separated by blanks. A word in double quotes is one word and
// may hold blanks; its quotes are not part of it. Parsing never fails on its input: a string it
// cannot take gives an error number.
#pragma once
#include <QString>
#include <QStringList>

namespace vesko {

// The error numbers of media command strings (0 is success).
namespace MciError {
constexpr int UnrecognizedKeyword = 259, UnrecognizedCommand = 261, InvalidDeviceName = 263,
              CannotLoadDriver = 266, MissingCommandString = 267, BadInteger = 270, MissingParameter = 273,
              UnsupportedFunction = 274, FileNotFound = 275, DeviceNotReady = 276, OutOfRange = 282,
              DuplicateAlias = 289, MissingDeviceName = 292, BadTimeFormat = 293, NoClosingQuote = 294,
              InvalidFile = 296, FilenameRequired = 304, DeviceNotInstalled = 306, InvalidWindowHandle = 333;
}

// The text a script sees for an error number.
QString MciErrorText(int error);

struct MciWord {
  QString Text;
  bool Quoted = false;
  // The word compared as a keyword (case does not matter in keywords).
  bool Is(const char* keyword) const { return !Quoted && Text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0; }
};

struct MciCommand {
  int Error = 0;
  QString Verb;  // lower case
  std::vector<MciWord> Words;  // after the verb: the device first
};

MciCommand ParseMciCommand(const QString& text);

// Reads a whole number of a command string; false when it is none.
bool MciNumber(const MciWord& word, int64_t& out);

}  // namespace vesko
