// Structures: a dictionary prepared by 辞書初期化 carries its members' widths and kinds under four
// bookkeeping keys (__Keys, __Size, __Type, __Total), so that it can be laid out as a block of
// memory for a library function and read back after the call. The first character of a member
// key chooses its kind: "@" nested structure, "$" text, "#" bytes, "!" and "%" floating point,
// anything else a little-endian whole number.
#pragma once
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vesko {

// A structure laid out in memory. It owns its block and the blocks of its nested members, so
// reading it back never follows an address the callee may have changed, and nothing leaks.
struct PackedStructure {
  std::unique_ptr<unsigned char[]> Block;  // zero-filled, Size bytes
  size_t Size = 0;
  // One slot per member in __Keys order; set for "@" members that could be packed.
  std::vector<std::unique_ptr<PackedStructure>> Nested;

  void* Address() const { return Block.get(); }
};

// Rounded to a whole number and taken modulo 2^32, the way a C caller passes 0xFFFFFFFF as -1;
// 0 for what is no number in range. How numbers become 32-bit words of a structure or a call.
int32_t ToInt32Wrapped(double value);

// The dictionary with the members of `members` (a list text of name=type) and the bookkeeping
// keys set: what 辞書初期化 stores.
QString PrepareStructure(const QString& dictionary, const QString& members);

// __Total as a whole number; 0 when absent or not a positive number.
int64_t StructTotal(const QString& dictionary);

// Null, after message 90, when the dictionary is no structure.
std::unique_ptr<PackedStructure> PackStructure(const QString& dictionary);

// Reads the members back from the block into the dictionary (nested members from their own
// blocks). A dictionary that is no structure is left as it is.
void UnpackStructure(QString& dictionary, const PackedStructure& packed);

}  // namespace vesko
