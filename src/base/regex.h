// Regular expressions of the language's patterns: PCRE2 over UTF-16, set up to read patterns the
// way scripts write them (\uhhhh escapes, "$" only at the very end, an unset group matching
// empty). Matching runs under match, depth and heap limits, so a pattern that backtracks without
// end fails with a limit error instead of hanging the interpreter.
//
// Compiled patterns are shared through a small cache keyed by pattern and flags; a pattern that
// does not compile is cached too, with its failure. Nothing here reports anything: callers look
// at Failure() and decide.
#pragma once
#include <QString>
#include <memory>
#include <vector>

namespace vesko {

namespace RegexFlag {
constexpr unsigned IgnoreCase = 1;
constexpr unsigned Multiline = 2;  // "^" and "$" also at line breaks
}  // namespace RegexFlag

// Why a pattern gave no answer. Number is the engine's error number: positive when the pattern
// did not compile, negative when matching failed (a limit was reached); 0 when nothing failed.
struct RegexFailure {
  int Number = 0;
  QString Description;
  bool Failed() const { return Number != 0; }
};

struct RegexGroup {
  qsizetype Position = -1;  // 0-based offset in the subject; -1 when the group took no part
  QString Text;
};

struct RegexMatch {
  qsizetype Position = -1;  // 0-based offset of the match in the subject
  qsizetype Length = 0;
  QString Text;
  std::vector<RegexGroup> Groups;  // group 1 first
};

class Regex {
 public:
  explicit Regex(const QString& pattern, unsigned flags = 0);

  bool IsValid() const;
  // The compile failure, or the failure of the last match call.
  const RegexFailure& Failure() const { return failure_; }
  int GroupCount() const;

  // The first match starting at or after `from`; false when there is none or matching failed.
  bool Search(const QString& subject, RegexMatch& match, qsizetype from = 0);
  // True when the pattern matches anywhere in the subject.
  bool Contains(const QString& subject);
  // Every match from left to right, none overlapping; after an empty match the search moves
  // on by one character. On a failure the matches found so far are returned.
  std::vector<RegexMatch> SearchAll(const QString& subject);
  // The subject with its first match (or every match) replaced by the expanded replacement.
  // On a failure the subject comes back unchanged.
  QString Replace(const QString& subject, const QString& replacement, bool all);

 private:
  // `knownValid`: the subject was checked to be valid UTF-16 (no lone surrogate).
  bool SearchFrom(const QString& subject, RegexMatch& match, qsizetype from, bool knownValid);
  struct Compiled;
  // The compiled form of a pattern with these flags, from the cache or compiled now.
  static std::shared_ptr<const Compiled> Lookup(const QString& pattern, unsigned flags);
  std::shared_ptr<const Compiled> compiled_;
  RegexFailure failure_;
};

// The replacement text for one match: "$1" … "$99" the groups (two digits only when that group
// exists; a group that took no part gives ""), "$&" the match, "$`" and "$'" the text before
// and after it, "$$" a dollar sign. Any other "$" stays as written.
QString ExpandReplacement(const QString& replacement, const RegexMatch& match, const QString& subject);

}  // namespace vesko
