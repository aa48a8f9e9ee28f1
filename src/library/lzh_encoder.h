// The -lh5- compressed form of LZH archives, written by our own encoder: LZ77 over an 8 KiB
// sliding dictionary (matches of 3 to 256 bytes found through hash chains, one step of lazy
// matching), the literals, lengths and distances coded in blocks, each with static Huffman
// codes of its own (at most 16 bits) whose code lengths head the block.
#pragma once
#include <QByteArray>

namespace vesko {

QByteArray CompressLh5(const QByteArray& data);

}  // namespace vesko
