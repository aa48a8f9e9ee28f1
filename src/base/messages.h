// The numbers of the reports a script can see (エラー番号): one name per row of the message table
// (named table 106, whose texts the error routine shows), and the few numbers that go with a
// text of the reporting module's own. Call sites name the report, never the bare number.
#pragma once
#include <cstdint>

namespace vesko {

enum class Message : int16_t {
  None = 0,  // a report with a text of its own and no number
  // Statements and values.
  UnknownCommand = 1,
  IfSyntax = 2,
  BadCondition = 3,
  NumberOutOfRange = 4,
  NegativeNumber = 5,
  NoSuchFunction = 6,
  MissingBlank = 7,
  BadNumber = 8,
  NoSuchLine = 9,
  NoSuchColumn = 10,
  NumberTooLarge = 11,
  AssignToCommand = 12,
  TooFewSeparators = 21,
  MissingQuote = 22,
  MissingParenthesis = 23,
  MissingIfEnd = 24,
  NoDictionaryVariable = 25,
  RegistryWriteFailed = 26,
  ReadingsUnavailable = 27,
  PatternsUnavailable = 28,
  NoSuchLabel = 29,
  RegistryDeleteFailed = 30,
  NumberInvalid = 31,
  BadKey = 32,
  AssignToFunction = 33,
  MissingFunctionArguments = 34,
  MissingCommandArguments = 35,
  MissingNumber = 36,
  NegativeIndex = 37,
  BadPattern = 38,
  SettingsFileWriteFailed = 39,
  MustSpecify = 40,
  MustSpecifyCorrectly = 41,
  MissingSwitchEnd = 42,
  OwnText = 90,         // a text of the module's own: an overflow, a malformed byte list …
  MisplacedEnd = 91,    // with its own text: a loop or ついて end without its start
  Protected = 99,
  // Objects.
  BadObjectToDelete = 101,
  NoSuchProperty = 102,
  CannotCreateObject = 103,
  NoSuchObject = 104,
  NoObjectGiven = 105,
  CannotSelect = 106,
  NoPanelNumber = 107,
  NoSuchItem = 108,
  // Files, archives, launching.
  NotFound = 201,
  BadFolder = 202,
  CannotSave = 203,
  FileNotFound = 204,
  CannotCompressKind = 205,
  UnknownCompressKind = 206,
  CompressFailed = 207,
  ExtractFailed = 208,
  NotAnApplication = 209,
  CannotOpen = 210,
  BadFolderName = 211,
  CannotCreateShortcut = 212,
  // Printing and media.
  CannotPrint = 301,
  CannotPrintObject = 302,
  BadPrinterNumber = 303,
  Mp3LibraryMissing = 401,
  Mp3PlayFailed = 402,
  Mp3SettingFailed = 403,
  MediaCommandFailed = 499,
  NothingToSave = 501,
  PngReadFailed = 502,
  // Library calls and plug-ins.
  LibraryNotFound = 601,
  LibraryFunctionNotFound = 602,
  PluginUnavailable = 603,
  LibraryCallFailed = 604,
  DeclareBuiltinName = 605,
  PluginNotFound = 606,
  NotAPlugin = 607,
  PluginNotControl = 608,
  // The network.
  FtpConnectFailed = 701,
  FtpUploadFailed = 702,
  FtpDownloadFailed = 703,
  HostReport = 699,  // a text the host asked the engine to report
  Unknown = 999,
};

constexpr int MessageNumber(Message m) { return static_cast<int>(m); }

}  // namespace vesko
