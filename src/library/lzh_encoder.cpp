// The -lh5- encoder. A block is: the number of codes (16 bits); the code lengths of the
// length-code alphabet (19 symbols, 5-bit count) that codes the literal/length code lengths
// (510 symbols, 9-bit count, zero runs folded into three run symbols); the distance code
// lengths (14 symbols, 4-bit count); then the codes. A code table of one symbol is written as
// a count of 0 and the symbol, and its code takes no bits.
#include "library/lzh_encoder.h"

#include <algorithm>
#include <array>
#include <queue>
#include <vector>

namespace vesko {
namespace {

constexpr int kDictionaryBits = 13;
constexpr int kDictionary = 1 << kDictionaryBits;  // 8 KiB
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 256;
constexpr int kLiteralCodes = 256 + kMaxMatch - kMinMatch + 1;  // 510: bytes, then lengths
constexpr int kLiteralCountBits = 9;
constexpr int kLengthCodes = 19;  // codes of the code lengths
constexpr int kLengthCountBits = 5;
constexpr int kDistanceCodes = kDictionaryBits + 1;  // 14: the distance's bit length
constexpr int kDistanceCountBits = 4;
constexpr int kMaxCodeBits = 16;
constexpr int kBlockCodes = 16384;  // codes per block: small enough for the codes to follow the data
constexpr int kMaxChain = 256;
// A match this long is good enough: searching on for a longer one costs more than it saves.
constexpr int kNiceMatch = 128;

class BitWriter {
 public:
  void Put(int count, quint32 value) {
    for (int i = count - 1; i >= 0; --i) {
      byte_ = static_cast<quint8>(byte_ << 1 | ((value >> i) & 1));
      if (++filled_ == 8) {
        out_.append(static_cast<char>(byte_));
        byte_ = 0;
        filled_ = 0;
      }
    }
  }
  QByteArray Finish() {
    if (filled_ > 0) Put(8 - filled_, 0);
    return out_;
  }

 private:
  QByteArray out_;
  quint8 byte_ = 0;
  int filled_ = 0;
};

// Huffman code lengths of at most kMaxCodeBits for the frequencies; symbols that never occur
// get length 0. Where the tree grows too deep the frequencies are flattened and it is built again.
std::vector<int> CodeLengths(std::vector<quint32> freq) {
  const int n = static_cast<int>(freq.size());
  std::vector<int> length(n, 0);
  for (;;) {
    using Node = std::pair<quint64, int>;  // weight, node index
    std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
    std::vector<int> parent(2 * n, -1);
    for (int i = 0; i < n; ++i)
      if (freq[i] > 0) queue.push({freq[i], i});
    if (queue.size() < 2) return length;  // none or one: the caller writes the one-symbol form
    int next = n;
    while (queue.size() > 1) {
      const Node a = queue.top();
      queue.pop();
      const Node b = queue.top();
      queue.pop();
      parent[a.second] = parent[b.second] = next;
      queue.push({a.first + b.first, next++});
    }
    int deepest = 0;
    for (int i = 0; i < n; ++i) {
      if (freq[i] == 0) continue;
      int depth = 0;
      for (int p = parent[i]; p >= 0; p = parent[p]) ++depth;
      length[i] = depth;
      deepest = std::max(deepest, depth);
    }
    if (deepest <= kMaxCodeBits) return length;
    for (quint32& f : freq)
      if (f > 0) f = (f + 1) / 2;
  }
}

// Canonical codes: shorter codes first, equal lengths in symbol order.
std::vector<quint32> CanonicalCodes(const std::vector<int>& length) {
  std::array<quint32, kMaxCodeBits + 2> count{}, start{};
  for (int l : length)
    if (l > 0) ++count[l];
  for (int bits = 1; bits <= kMaxCodeBits; ++bits) start[bits + 1] = (start[bits] + count[bits]) << 1;
  std::vector<quint32> code(length.size(), 0);
  for (size_t i = 0; i < length.size(); ++i)
    if (length[i] > 0) code[i] = start[length[i]]++;
  return code;
}

struct Table {
  std::vector<int> Length;
  std::vector<quint32> Code;
  int Single = -1;  // the one symbol of a table without codes, or -1

  explicit Table(const std::vector<quint32>& freq) : Length(CodeLengths(freq)) {
    if (std::count_if(Length.begin(), Length.end(), [](int l) { return l > 0; }) == 0) {
      const auto used = std::find_if(freq.begin(), freq.end(), [](quint32 f) { return f > 0; });
      Single = used == freq.end() ? 0 : static_cast<int>(used - freq.begin());
    }
    Code = CanonicalCodes(Length);
  }
  void Write(BitWriter& out, int symbol) const {
    if (Single < 0) out.Put(Length[symbol], Code[symbol]);
  }
};

struct Token {
  quint16 Code;      // a byte, or 256 + length - 3
  quint16 Distance;  // distance - 1, for a match
};

int DistanceCode(int value) {
  int bits = 0;
  while (value > 0) {
    ++bits;
    value >>= 1;
  }
  return bits;
}

// The code lengths of the literal table as the length table sees them: a length l is symbol
// l + 2; runs of zeros are symbol 0 (one zero), 1 (3 to 18, with 4 bits) or 2 (20 or more, with 9).
template <typename Give>
void WalkLiteralLengths(const std::vector<int>& length, int count, Give give) {
  for (int i = 0; i < count;) {
    if (length[i] != 0) {
      give(length[i] + 2, 0, 0);
      ++i;
      continue;
    }
    int run = 0;
    while (i < count && length[i] == 0) ++run, ++i;
    if (run <= 2) {
      for (int k = 0; k < run; ++k) give(0, 0, 0);
    } else if (run <= 18) {
      give(1, 4, run - 3);
    } else if (run == 19) {
      give(0, 0, 0);
      give(1, 4, 15);
    } else {
      give(2, kLiteralCountBits, run - 20);
    }
  }
}

int UsedCount(const std::vector<int>& length) {
  int n = static_cast<int>(length.size());
  while (n > 0 && length[n - 1] == 0) --n;
  return n;
}

// The lengths of a small table: 0 to 6 in 3 bits, longer as 7 ones-and-more then a zero. After the
// third length of the length table, 2 bits skip up to three zero lengths.
void WriteSmallLengths(BitWriter& out, const Table& table, int countBits, int special) {
  if (table.Single >= 0) {
    out.Put(countBits, 0);
    out.Put(countBits, static_cast<quint32>(table.Single));
    return;
  }
  const int n = UsedCount(table.Length);
  out.Put(countBits, static_cast<quint32>(n));
  for (int i = 0; i < n;) {
    const int l = table.Length[i++];
    if (l <= 6)
      out.Put(3, static_cast<quint32>(l));
    else
      out.Put(l - 3, (1u << (l - 3)) - 2);
    if (i == special) {
      int skip = 0;
      while (skip < 3 && i < n && table.Length[i] == 0) ++i, ++skip;
      out.Put(2, static_cast<quint32>(skip));
    }
  }
}

void WriteBlock(BitWriter& out, const std::vector<Token>& tokens) {
  std::vector<quint32> literalFreq(kLiteralCodes, 0), distanceFreq(kDistanceCodes, 0);
  for (const Token& t : tokens) {
    ++literalFreq[t.Code];
    if (t.Code >= 256) ++distanceFreq[DistanceCode(t.Distance)];
  }
  const Table literals(literalFreq), distances(distanceFreq);
  out.Put(16, static_cast<quint32>(tokens.size()));

  if (literals.Single >= 0) {
    out.Put(kLengthCountBits, 0);
    out.Put(kLengthCountBits, 0);
    out.Put(kLiteralCountBits, 0);
    out.Put(kLiteralCountBits, static_cast<quint32>(literals.Single));
  } else {
    const int used = UsedCount(literals.Length);
    std::vector<quint32> lengthFreq(kLengthCodes, 0);
    WalkLiteralLengths(literals.Length, used, [&](int symbol, int, int) { ++lengthFreq[symbol]; });
    const Table lengths(lengthFreq);
    WriteSmallLengths(out, lengths, kLengthCountBits, 3);
    out.Put(kLiteralCountBits, static_cast<quint32>(used));
    WalkLiteralLengths(literals.Length, used, [&](int symbol, int extraBits, int extra) {
      lengths.Write(out, symbol);
      if (extraBits > 0) out.Put(extraBits, static_cast<quint32>(extra));
    });
  }
  WriteSmallLengths(out, distances, kDistanceCountBits, -1);

  for (const Token& t : tokens) {
    literals.Write(out, t.Code);
    if (t.Code < 256) continue;
    const int code = DistanceCode(t.Distance);
    distances.Write(out, code);
    if (code > 1) out.Put(code - 1, t.Distance & ((1u << (code - 1)) - 1));
  }
}

// Longest earlier match for the bytes at `pos` within the dictionary, through the hash chains.
class MatchFinder {
 public:
  explicit MatchFinder(const QByteArray& data)
      : data_(reinterpret_cast<const quint8*>(data.constData())), size_(static_cast<int>(data.size())),
        head_(1 << 15, -1), prev_(kDictionary, -1) {}

  void Insert(int pos) {
    if (pos + kMinMatch > size_) return;
    const int h = Hash(pos);
    prev_[pos & (kDictionary - 1)] = head_[h];
    head_[h] = pos;
  }

  // Length and distance of the best match at `pos` (length 0 when none of kMinMatch or more).
  std::pair<int, int> Longest(int pos) const {
    if (pos + kMinMatch > size_) return {0, 0};
    const int limit = std::min(kMaxMatch, size_ - pos);
    int bestLength = 0, bestDistance = 0;
    int candidate = head_[Hash(pos)];
    for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
      const int distance = pos - candidate;
      if (distance <= 0 || distance > kDictionary) break;
      if (data_[candidate + bestLength] == data_[pos + bestLength]) {
        int length = 0;
        while (length < limit && data_[candidate + length] == data_[pos + length]) ++length;
        if (length > bestLength) {
          bestLength = length;
          bestDistance = distance;
          if (length == limit || length >= kNiceMatch) break;
        }
      }
      candidate = prev_[candidate & (kDictionary - 1)];
    }
    return bestLength >= kMinMatch ? std::pair(bestLength, bestDistance) : std::pair(0, 0);
  }

 private:
  int Hash(int pos) const { return ((data_[pos] << 10) ^ (data_[pos + 1] << 5) ^ data_[pos + 2]) & ((1 << 15) - 1); }

  const quint8* data_;
  int size_;
  std::vector<int> head_, prev_;
};

}  // namespace

QByteArray CompressLh5(const QByteArray& data) {
  BitWriter out;
  MatchFinder finder(data);
  std::vector<Token> tokens;
  tokens.reserve(kBlockCodes);
  const int size = static_cast<int>(data.size());
  const auto give = [&](Token t) {
    tokens.push_back(t);
    if (static_cast<int>(tokens.size()) == kBlockCodes) {
      WriteBlock(out, tokens);
      tokens.clear();
    }
  };
  std::pair<int, int> match = finder.Longest(0);
  for (int pos = 0; pos < size;) {
    finder.Insert(pos);
    // One step of lazy matching: a longer match starting at the next byte wins over this one.
    const std::pair<int, int> next = match.first > 0 && match.first < kMaxMatch ? finder.Longest(pos + 1)
                                                                                 : std::pair(0, 0);
    if (match.first == 0 || next.first > match.first) {
      give({static_cast<quint8>(data[pos]), 0});
      ++pos;
      match = next.first > 0 ? next : finder.Longest(pos);
      continue;
    }
    give({static_cast<quint16>(256 + match.first - kMinMatch), static_cast<quint16>(match.second - 1)});
    for (int k = 1; k < match.first; ++k) finder.Insert(pos + k);
    pos += match.first;
    match = finder.Longest(pos);
  }
  if (!tokens.empty()) WriteBlock(out, tokens);
  return out.Finish();
}

}  // namespace vesko
