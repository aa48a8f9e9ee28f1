// The PCRE2 wrapper: compiling with the language's options through a bounded cache, matching
// under limits, and the "$" replacement expander.
#include "base/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <QHash>

namespace vesko {

struct Regex::Compiled {
  pcre2_code* Code = nullptr;
  // The same pattern for subjects known to be valid UTF-16: matching with Code checks the text
  // from the start point to its end on every call, which a search for every match cannot afford.
  pcre2_code* ValidCode = nullptr;
  int Groups = 0;
  RegexFailure Failure;
  ~Compiled() {
    pcre2_code_free(Code);
    pcre2_code_free(ValidCode);
  }
};

namespace {

// Enough for any honest pattern on texts of several megabytes; a pattern that backtracks
// exponentially reaches the match limit within a fraction of a second.
constexpr uint32_t kMatchLimit = 5'000'000;
constexpr uint32_t kDepthLimit = 100'000;
constexpr uint32_t kHeapLimitKiB = 64 * 1024;
constexpr int kCacheCapacity = 64;

// Scripts write patterns in the ECMAScript manner: \uhhhh, "$" at the very end only, and a
// reference to a group that did not take part matches the empty text. Invalid UTF-16 in a
// subject (a lone surrogate) simply does not match instead of failing the whole call.
constexpr uint32_t kBaseOptions = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_BSUX |
                                  PCRE2_DOLLAR_ENDONLY | PCRE2_MATCH_UNSET_BACKREF |
                                  PCRE2_NEVER_BACKSLASH_C;

PCRE2_SPTR Units(const QString& text) { return reinterpret_cast<PCRE2_SPTR>(text.utf16()); }

RegexFailure FailureOf(int number) {
  PCRE2_UCHAR buffer[256];
  const int n = pcre2_get_error_message(number, buffer, sizeof buffer / sizeof buffer[0]);
  RegexFailure failure;
  failure.Number = number;
  if (n > 0) failure.Description = QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n);
  return failure;
}

pcre2_match_context* MatchContext() {
  static const std::unique_ptr<pcre2_match_context, decltype(&pcre2_match_context_free)> context = [] {
    std::unique_ptr<pcre2_match_context, decltype(&pcre2_match_context_free)> c(
        pcre2_match_context_create(nullptr), &pcre2_match_context_free);
    if (c) {
      pcre2_set_match_limit(c.get(), kMatchLimit);
      pcre2_set_depth_limit(c.get(), kDepthLimit);
      pcre2_set_heap_limit(c.get(), kHeapLimitKiB);
    }
    return c;
  }();
  return context.get();
}

pcre2_compile_context* CompileContext() {
  // Texts of the language end their lines with CR LF: "." stops at either, and "^" and "$" of
  // a multi-line pattern see CR, LF and CR LF as line ends.
  static const std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context = [] {
    std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> c(
        pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
    if (c) pcre2_set_newline(c.get(), PCRE2_NEWLINE_ANYCRLF);
    return c;
  }();
  return context.get();
}

}  // namespace

std::shared_ptr<const Regex::Compiled> Regex::Lookup(const QString& pattern, unsigned flags) {
  struct CacheEntry {
    std::shared_ptr<const Compiled> Pattern;
    uint64_t LastUse = 0;
  };
  static QHash<QString, CacheEntry> cache;
  static uint64_t clock = 0;
  // The flags lead the key as one character, so that no pattern can collide with another's key.
  const QString key = QChar(static_cast<char16_t>(0xE000 + (flags & 0xFF))) + pattern;
  auto hit = cache.find(key);
  if (hit != cache.end()) {
    hit->LastUse = ++clock;
    return hit->Pattern;
  }

  auto compiled = std::make_shared<Compiled>();
  uint32_t options = kBaseOptions;
  if (flags & RegexFlag::IgnoreCase) options |= PCRE2_CASELESS;
  if (flags & RegexFlag::Multiline) options |= PCRE2_MULTILINE;
  int error = 0;
  PCRE2_SIZE offset = 0;
  compiled->Code = pcre2_compile(Units(pattern), static_cast<PCRE2_SIZE>(pattern.size()), options, &error,
                                 &offset, CompileContext());
  if (compiled->Code) {
    compiled->ValidCode = pcre2_compile(Units(pattern), static_cast<PCRE2_SIZE>(pattern.size()),
                                        options & ~PCRE2_MATCH_INVALID_UTF, &error, &offset, CompileContext());
    uint32_t groups = 0;
    pcre2_pattern_info(compiled->Code, PCRE2_INFO_CAPTURECOUNT, &groups);
    compiled->Groups = static_cast<int>(groups);
  } else {
    compiled->Failure = FailureOf(error);
  }

  if (cache.size() >= kCacheCapacity) {
    auto oldest = cache.begin();
    for (auto i = cache.begin(); i != cache.end(); ++i)
      if (i->LastUse < oldest->LastUse) oldest = i;
    cache.erase(oldest);
  }
  cache.insert(key, CacheEntry{compiled, ++clock});
  return compiled;
}

Regex::Regex(const QString& pattern, unsigned flags) : compiled_(Lookup(pattern, flags)) {
  failure_ = compiled_->Failure;
}

namespace {

// No lone surrogate: what the matcher would otherwise check before every search.
bool IsValidUtf16(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate()) {
      if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate()) return false;
      ++i;
    } else if (text[i].isLowSurrogate()) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool Regex::IsValid() const { return compiled_->Code != nullptr; }

int Regex::GroupCount() const { return compiled_->Groups; }

bool Regex::Search(const QString& subject, RegexMatch& match, qsizetype from) {
  return SearchFrom(subject, match, from, false);
}

bool Regex::SearchFrom(const QString& subject, RegexMatch& match, qsizetype from, bool knownValid) {
  failure_ = compiled_->Failure;
  if (!IsValid() || from < 0 || from > subject.size()) return false;
  std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
      pcre2_match_data_create_from_pattern(compiled_->Code, nullptr), &pcre2_match_data_free);
  if (!data) {
    failure_ = FailureOf(PCRE2_ERROR_NOMEMORY);
    return false;
  }
  const bool valid = knownValid && compiled_->ValidCode;
  const int rc = pcre2_match(valid ? compiled_->ValidCode : compiled_->Code, Units(subject),
                             static_cast<PCRE2_SIZE>(subject.size()), static_cast<PCRE2_SIZE>(from),
                             valid ? PCRE2_NO_UTF_CHECK : 0, data.get(), MatchContext());
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  if (rc < 0) {
    failure_ = FailureOf(rc);
    return false;
  }

  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
  const uint32_t pairs = pcre2_get_ovector_count(data.get());
  // \K inside an assertion can set the start after the end; such a match counts as empty.
  match.Position = static_cast<qsizetype>(ovector[0]);
  match.Length = ovector[1] > ovector[0] ? static_cast<qsizetype>(ovector[1] - ovector[0]) : 0;
  match.Text = subject.mid(match.Position, match.Length);
  match.Groups.assign(static_cast<size_t>(compiled_->Groups), RegexGroup{});
  for (int g = 1; g <= compiled_->Groups && static_cast<uint32_t>(g) < pairs; ++g) {
    const PCRE2_SIZE start = ovector[2 * g], end = ovector[2 * g + 1];
    if (start == PCRE2_UNSET || g >= rc) continue;
    RegexGroup& group = match.Groups[static_cast<size_t>(g - 1)];
    group.Position = static_cast<qsizetype>(start);
    group.Text = end > start ? subject.mid(group.Position, static_cast<qsizetype>(end - start)) : QString();
  }
  return true;
}

bool Regex::Contains(const QString& subject) {
  RegexMatch match;
  return Search(subject, match);
}

std::vector<RegexMatch> Regex::SearchAll(const QString& subject) {
  std::vector<RegexMatch> matches;
  qsizetype from = 0;
  RegexMatch match;
  // Each search would check the text from its start point to the end again: checked once here,
  // a text of many matches costs time in proportion to its length.
  const bool valid = IsValidUtf16(subject);
  while (from <= subject.size() && SearchFrom(subject, match, from, valid)) {
    const qsizetype end = match.Position + match.Length;
    matches.push_back(match);
    if (end > from) {
      from = end;
    } else {
      // An empty match: step over one whole character, a surrogate pair included.
      from = std::max(end, from);
      from += from + 1 < subject.size() && subject[from].isHighSurrogate() && subject[from + 1].isLowSurrogate()
                  ? 2
                  : 1;
    }
  }
  return matches;
}

QString Regex::Replace(const QString& subject, const QString& replacement, bool all) {
  std::vector<RegexMatch> matches;
  if (all) {
    matches = SearchAll(subject);
  } else {
    RegexMatch match;
    if (Search(subject, match)) matches.push_back(match);
  }
  if (failure_.Failed() || matches.empty()) return subject;

  QString result;
  qsizetype copied = 0;
  for (const RegexMatch& match : matches) {
    if (match.Position < copied) continue;
    result += QStringView(subject).mid(copied, match.Position - copied);
    result += ExpandReplacement(replacement, match, subject);
    copied = match.Position + match.Length;
  }
  result += QStringView(subject).mid(copied);
  return result;
}

QString ExpandReplacement(const QString& replacement, const RegexMatch& match, const QString& subject) {
  if (!replacement.contains(u'$')) return replacement;
  const auto digit = [](QChar c) { return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1; };
  const int groups = static_cast<int>(match.Groups.size());
  QString out;
  out.reserve(replacement.size());
  for (qsizetype i = 0; i < replacement.size(); ++i) {
    const QChar c = replacement[i];
    if (c != u'$' || i + 1 >= replacement.size()) {
      out += c;
      continue;
    }
    const QChar next = replacement[i + 1];
    if (next == u'$') {
      out += u'$';
      ++i;
    } else if (next == u'&') {
      out += match.Text;
      ++i;
    } else if (next == u'`') {
      out += QStringView(subject).left(match.Position);
      ++i;
    } else if (next == u'\'') {
      out += QStringView(subject).mid(match.Position + match.Length);
      ++i;
    } else if (const int d1 = digit(next); d1 >= 0) {
      const int d2 = i + 2 < replacement.size() ? digit(replacement[i + 2]) : -1;
      if (d2 >= 0 && d1 * 10 + d2 >= 1 && d1 * 10 + d2 <= groups) {
        out += match.Groups[static_cast<size_t>(d1 * 10 + d2 - 1)].Text;
        i += 2;
      } else if (d1 >= 1 && d1 <= groups) {
        out += match.Groups[static_cast<size_t>(d1 - 1)].Text;
        ++i;
      } else {
        out += c;
      }
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace vesko
