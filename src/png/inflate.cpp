#include "png/inflate.h"

#include <algorithm>
#include <cstring>

#include "platform/error.h"
#include "platform/format.h"
#include "platform/streams.h"

namespace kestrion::png {

namespace {

constexpr size_t kWindow = 32768;
// The output buffer holds 32 KB of history followed by room for several pieces, so the
// history only has to be moved down once every kPieces pieces.
constexpr size_t kPieces = 8;
constexpr size_t kArea = kWindow + kPieces * kWindow;
// Fast copies may run up to one longest match plus a word past the last piece.
constexpr size_t kOutSlack = 258 + 32;
constexpr size_t kInputCapacity = 65536;

// A table entry packs, from the lowest bit: the bits this entry consumes at its level
// (6 bits, so a shift by the whole entry's low bits needs no mask), its kind (3 bits),
// extra bits to read or, for a sub-table, the bits that index it (7 bits), and a 16-bit
// value (literal, base length or distance, or the sub-table's offset).
enum : uint32_t {
  kLiteral = 0u << 6,
  kBase = 1u << 6,
  kEndOfBlock = 2u << 6,
  kSubTable = 3u << 6,
  kInvalid = 4u << 6,
  kKindMask = 7u << 6,
};

constexpr uint32_t MakeEntry(uint32_t bits, uint32_t kind, uint32_t extra, uint32_t value) {
  return bits | kind | (extra << 9) | (value << 16);
}
inline uint32_t EntryBits(uint32_t e) { return e & 63; }
inline uint32_t EntryKind(uint32_t e) { return e & kKindMask; }
inline uint32_t EntryExtra(uint32_t e) { return (e >> 9) & 0x7F; }
inline uint32_t EntryValue(uint32_t e) { return e >> 16; }

constexpr unsigned kLitRoot = 11;
constexpr unsigned kDistRoot = 10;
constexpr unsigned kCodeLengthRoot = 7;
constexpr unsigned kNoBase = 99;

const uint16_t kLengthBase[31] = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,  15,  17,  19,  23, 27, 31,
                                  35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258, 0,  0};
const uint8_t kLengthExtra[31] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                  3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0, kNoBase, kNoBase};
const uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
const uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

struct Table {
  std::vector<uint32_t> entries;
  unsigned root = 0;
};

// Builds a lookup table from code lengths (each 0..15). Symbols below `simple` are
// literals (below 256) or the end of block; the others take their base and extra bits
// from the tables, where extra bits of kNoBase mark an invalid symbol. Unused codes are
// invalid entries. Returns 0 for a usable set (complete, empty, or a single code of
// length 1), 1 for an incomplete set, 2 for an over-subscribed one.
int BuildTable(const uint8_t* lengths, unsigned n, unsigned simple, const uint16_t* base,
               const uint8_t* extra, unsigned root, Table& table) {
  unsigned count[16] = {};
  for (unsigned i = 0; i < n; ++i) count[lengths[i]]++;
  unsigned max = 15;
  while (max > 0 && count[max] == 0) --max;
  table.root = root;
  table.entries.assign(size_t{1} << root, MakeEntry(max == 0 ? 1 : std::min(root, max), kInvalid, 0, 0));
  if (max == 0) return 0;
  unsigned min = 1;
  while (count[min] == 0) ++min;

  int64_t left = int64_t{1} << min;
  for (unsigned len = min; len <= max; ++len) {
    left -= count[len];
    if (left < 0) return 2;
    if (len < max) left <<= 1;
  }
  int result = (left != 0 && max != 1) ? 1 : 0;

  // Symbols sorted by code length, then by value: the canonical code order.
  unsigned offsets[17] = {};
  for (unsigned len = 1; len < 16; ++len) offsets[len + 1] = offsets[len] + count[len];
  uint16_t sorted[320];
  for (unsigned sym = 0; sym < n; ++sym)
    if (lengths[sym] != 0) sorted[offsets[lengths[sym]]++] = static_cast<uint16_t>(sym);

  auto entryOf = [&](unsigned sym, unsigned bits) -> uint32_t {
    if (sym < simple) return sym < 256 ? MakeEntry(bits, kLiteral, 1, sym) : MakeEntry(bits, kEndOfBlock, 0, 0);
    unsigned i = sym - simple;
    if (extra[i] == kNoBase) return MakeEntry(bits, kInvalid, 0, 0);
    return MakeEntry(bits, kBase, extra[i], base[i]);
  };

  // Codes are walked in canonical order with `code` held bit-reversed, as the stream
  // delivers bits lowest first. Codes longer than the root continue in sub-tables, each
  // just large enough for the codes sharing its root prefix.
  unsigned code = 0, sym = 0, len = min, drop = 0, curr = root;
  unsigned low = ~0u;
  const unsigned rootMask = (1u << root) - 1;
  size_t next = 0;
  for (;;) {
    if (len > root && (code & rootMask) != low) {
      if (drop == 0) drop = root;
      next += size_t{1} << curr;
      curr = len - drop;
      int64_t room = int64_t{1} << curr;
      while (curr + drop < max) {
        room -= count[curr + drop];
        if (room <= 0) break;
        ++curr;
        room <<= 1;
      }
      table.entries.resize(next + (size_t{1} << curr), MakeEntry(curr, kInvalid, 0, 0));
      low = code & rootMask;
      table.entries[low] = MakeEntry(root, kSubTable, curr, static_cast<uint32_t>(next));
    }
    uint32_t here = entryOf(sorted[sym], len - drop);
    unsigned step = 1u << (len - drop);
    unsigned fill = 1u << curr;
    do {
      fill -= step;
      table.entries[next + (code >> drop) + fill] = here;
    } while (fill != 0);

    unsigned incr = 1u << (len - 1);
    while (code & incr) incr >>= 1;
    code = incr != 0 ? (code & (incr - 1)) + incr : 0;
    ++sym;
    if (--count[len] == 0) {
      if (len == max) break;
      len = lengths[sorted[sym]];
    }
  }
  return result;
}

// Literal entries carry in their extra field the number of literals (1 or 2) and, for a
// pair, the bits of the first one. A root slot whose literal code leaves room for a
// second complete literal code within the root bits holds both: literal-heavy data then
// decodes two bytes per lookup.
inline uint32_t LiteralCount(uint32_t e) { return EntryExtra(e) & 3; }
inline uint32_t FirstLiteralBits(uint32_t e) { return EntryExtra(e) >> 2; }

void AddLiteralPairs(Table& table) {
  const unsigned root = table.root;
  const size_t slots = size_t{1} << root;
  std::vector<uint32_t> paired(table.entries.begin(), table.entries.begin() + static_cast<long>(slots));
  for (size_t i = 0; i < slots; ++i) {
    const uint32_t first = table.entries[i];
    if (EntryKind(first) != kLiteral) continue;
    const unsigned bits1 = EntryBits(first);
    const uint32_t second = table.entries[i >> bits1];
    if (EntryKind(second) != kLiteral || bits1 + EntryBits(second) > root) continue;
    paired[i] = MakeEntry(bits1 + EntryBits(second), kLiteral, 2 | (bits1 << 2),
                          EntryValue(first) | (EntryValue(second) << 8));
  }
  std::copy(paired.begin(), paired.end(), table.entries.begin());
}

inline uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;  // little-endian hosts only
}

inline uint64_t LowMask(unsigned bits) { return (uint64_t{1} << bits) - 1; }

}  // namespace

struct TDeflate::State {
  // Neither buffer needs zeroing up front: Reset clears the history part of the window,
  // and input bytes are only read once they have been filled in.
  std::unique_ptr<uint8_t[]> windowBuffer{new uint8_t[kArea + kOutSlack]};
  uint8_t* out = nullptr;         // next byte to produce
  uint8_t* pieceStart = nullptr;  // first byte not yet written to the output

  std::unique_ptr<uint8_t[]> inputBuffer{new uint8_t[kInputCapacity + 8]};
  const uint8_t* in = nullptr;
  const uint8_t* inEnd = nullptr;
  bool inputDone = false;

  // Bits not yet used, lowest first. Bits above bitCount are either zero or a copy of
  // the bits of the bytes at `in`, which the branch-free refill relies on.
  uint64_t bits = 0;
  unsigned bitCount = 0;

  Stream* source = nullptr;
  Stream* sink = nullptr;

  Table fixedLit, fixedDist;
  bool fixedBuilt = false;
  Table lit, dist, codeLengths;

  void Reset(Stream& input, Stream& output) {
    source = &input;
    sink = &output;
    std::memset(windowBuffer.get(), 0, kWindow);
    out = pieceStart = windowBuffer.get() + kWindow;
    in = inEnd = inputBuffer.get();
    inputDone = false;
    bits = 0;
    bitCount = 0;
  }

  void RefillInput() {
    size_t remain = static_cast<size_t>(inEnd - in);
    std::memmove(inputBuffer.get(), in, remain);
    in = inputBuffer.get();
    inEnd = in + remain;
    if (inputDone) return;
    size_t got = source->Read(inputBuffer.get() + remain, kInputCapacity - remain);
    if (got == 0) inputDone = true;
    inEnd += got;
  }

  // Next input byte for the careful paths; false at the end of the input.
  bool NextByte(uint8_t& byte) {
    if (in == inEnd) {
      RefillInput();
      if (in == inEnd) return false;
    }
    byte = *in++;
    return true;
  }

  void EnsureBits(unsigned n) {
    if (bitCount >= n) return;
    bits &= LowMask(bitCount);
    while (bitCount < n) {
      uint8_t byte;
      if (!NextByte(byte)) throw Error("Error in read");
      bits |= uint64_t{byte} << bitCount;
      bitCount += 8;
    }
  }

  uint32_t GetBits(unsigned n) {
    EnsureBits(n);
    uint32_t v = static_cast<uint32_t>(bits & LowMask(n));
    bits >>= n;
    bitCount -= n;
    return v;
  }

  // Decodes one code with exactly the bits it needs: used near the end of the input and
  // for the code lengths of block headers.
  uint32_t DecodeCareful(const Table& table, const char* invalidMessage) {
    if (bitCount < 32) {
      bits &= LowMask(bitCount);
      uint8_t byte;
      while (bitCount < 32 && NextByte(byte)) {
        bits |= uint64_t{byte} << bitCount;
        bitCount += 8;
      }
    }
    const unsigned root = table.root;
    uint32_t e = table.entries[bits & LowMask(root)];
    unsigned need = EntryBits(e);
    if (EntryKind(e) == kSubTable) {
      e = table.entries[EntryValue(e) + ((bits >> root) & LowMask(EntryExtra(e)))];
      need = root + EntryBits(e);
    }
    if (need > bitCount && EntryKind(e) == kLiteral && LiteralCount(e) == 2) {
      // The second literal of a pair lies beyond the input: take the first alone.
      need = FirstLiteralBits(e);
      e = MakeEntry(need, kLiteral, 1, EntryValue(e) & 0xFF);
    }
    if (need > bitCount) throw Error("Error in read");
    if (EntryKind(e) == kInvalid) throw Error(invalidMessage);
    bits >>= need;
    bitCount -= need;
    return e;
  }

  void WriteOut(const uint8_t* data, size_t count) {
    int64_t before = sink->Position();
    sink->Write(data, count);
    int64_t written = sink->Position() - before;
    if (written != static_cast<int64_t>(count))
      throw Error(Format("Tried to write %d bytes, but only wrote %d", {static_cast<int64_t>(count), written}));
  }

  // Writes the full piece at pieceStart; moves the history down when the area is used up.
  void FlushPiece() {
    WriteOut(pieceStart, kWindow);
    pieceStart += kWindow;
    if (pieceStart == windowBuffer.get() + kArea) {
      uint8_t* keepFrom = pieceStart - kWindow;
      size_t keep = static_cast<size_t>(out - keepFrom);
      std::memmove(windowBuffer.get(), keepFrom, keep);
      out = windowBuffer.get() + keep;
      pieceStart = windowBuffer.get() + kWindow;
    }
  }

  bool PieceFull() const { return out >= pieceStart + kWindow; }

  void StoredBlock();
  void FixedBlock();
  void DynamicBlock();
  void DecodeCodes(const Table& lit, const Table& dist);
  bool FastCodes(const Table& lit, const Table& dist);
  bool CarefulCode(const Table& lit, const Table& dist);
};

void TDeflate::State::StoredBlock() {
  unsigned partial = bitCount & 7;
  bits >>= partial;
  bitCount -= partial;
  uint32_t length = GetBits(16);
  uint32_t complement = GetBits(16);
  if (complement != (~length & 0xFFFF)) throw Error("Error in compressed data");
  while (length > 0 && bitCount >= 8) {
    if (PieceFull()) FlushPiece();
    *out++ = static_cast<uint8_t>(GetBits(8));
    --length;
  }
  bits &= LowMask(bitCount);  // the bytes at `in` are about to be taken directly
  while (length > 0) {
    if (PieceFull()) FlushPiece();
    if (in == inEnd) {
      RefillInput();
      if (in == inEnd) throw Error("Error in read");
    }
    size_t n = std::min<size_t>({length, static_cast<size_t>(inEnd - in),
                                 static_cast<size_t>(pieceStart + kWindow - out)});
    std::memcpy(out, in, n);
    out += n;
    in += n;
    length -= static_cast<uint32_t>(n);
  }
}

void TDeflate::State::FixedBlock() {
  if (!fixedBuilt) {
    uint8_t lengths[288];
    std::fill(lengths, lengths + 144, 8);
    std::fill(lengths + 144, lengths + 256, 9);
    std::fill(lengths + 256, lengths + 280, 7);
    std::fill(lengths + 280, lengths + 288, 8);
    int result = BuildTable(lengths, 288, 257, kLengthBase, kLengthExtra, kLitRoot, fixedLit);
    if (result != 0) throw Error(Format("Error in fixed inflate (%d)", {result}));
    AddLiteralPairs(fixedLit);
    std::fill(lengths, lengths + 30, 5);
    // The 30 five-bit distance codes leave two codes unused: accepted, they decode as
    // invalid.
    result = BuildTable(lengths, 30, 0, kDistBase, kDistExtra, kDistRoot, fixedDist);
    if (result > 1) throw Error(Format("Error in fixed inflate 2:(%d)", {result}));
    fixedBuilt = true;
  }
  DecodeCodes(fixedLit, fixedDist);
}

void TDeflate::State::DynamicBlock() {
  unsigned litCount = GetBits(5) + 257;
  unsigned distCount = GetBits(5) + 1;
  unsigned codeLengthCount = GetBits(4) + 4;
  if (litCount > 286 || distCount > 30) throw Error("Bad lengths");

  uint8_t lengths[286 + 30] = {};
  for (unsigned i = 0; i < codeLengthCount; ++i) lengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(GetBits(3));
  int result = BuildTable(lengths, 19, 19, nullptr, nullptr, kCodeLengthRoot, codeLengths);
  // A set with no code at all could not decode a single length.
  bool empty = std::all_of(lengths, lengths + 19, [](uint8_t l) { return l == 0; });
  if (result != 0 || empty) throw Error("Incomplete code set");

  const unsigned total = litCount + distCount;
  std::fill(lengths, lengths + 19, 0);
  unsigned i = 0;
  uint8_t last = 0;
  while (i < total) {
    unsigned sym = EntryValue(DecodeCareful(codeLengths, "Inflate codes 99"));
    if (sym < 16) {
      lengths[i++] = last = static_cast<uint8_t>(sym);
      continue;
    }
    unsigned repeat;
    uint8_t value = 0;
    if (sym == 16) {
      repeat = 3 + GetBits(2);
      if (i + repeat > total) throw Error("Error 1");
      value = last;
    } else if (sym == 17) {
      repeat = 3 + GetBits(3);
      if (i + repeat > total) throw Error("Error 2");
      last = 0;
    } else {
      repeat = 11 + GetBits(7);
      if (i + repeat > total) throw Error("Error 3");
      last = 0;
    }
    std::fill(lengths + i, lengths + i + repeat, value);
    i += repeat;
  }

  if (BuildTable(lengths, litCount, 257, kLengthBase, kLengthExtra, kLitRoot, lit) != 0)
    throw Error("Incomplete code set (2)");
  AddLiteralPairs(lit);
  if (BuildTable(lengths + litCount, distCount, 0, kDistBase, kDistExtra, kDistRoot, dist) != 0)
    throw Error("Incomplete code set (3)");
  DecodeCodes(lit, dist);
}

void TDeflate::State::DecodeCodes(const Table& litTable, const Table& distTable) {
  for (;;) {
    if (PieceFull()) FlushPiece();
    if (inEnd - in < 8 && !inputDone) RefillInput();
    if (inEnd - in >= 8) {
      if (FastCodes(litTable, distTable)) return;
    } else if (CarefulCode(litTable, distTable)) {
      return;
    }
  }
}

// Decodes codes while at least 8 input bytes are buffered and the current piece has
// room; returns true at the end of the block. One refill gives at least 56 bits, enough
// for a length code, its extra bits, a distance code and its extra bits (at most 48).
bool TDeflate::State::FastCodes(const Table& litTable, const Table& distTable) {
  uint64_t bb = bits;
  unsigned bc = bitCount;
  const uint8_t* ip = in;
  const uint8_t* const ipLimit = inEnd - 8;
  uint8_t* op = out;
  uint8_t* const opLimit = pieceStart + kWindow;
  const uint32_t* const L = litTable.entries.data();
  const uint32_t* const D = distTable.entries.data();
  bool endOfBlock = false;
  const char* error = nullptr;

  while (op < opLimit && ip <= ipLimit) {
    bb |= Load64(ip) << bc;
    ip += (63 - bc) >> 3;
    bc |= 56;

    uint32_t e = L[bb & LowMask(kLitRoot)];
    if (EntryKind(e) == kLiteral) {
      // Up to five root entries of one or two literals per refill: each takes at most
      // 11 of the 56 bits. Two bytes are stored either way; the count says how many hold.
      for (int k = 0;;) {
        bb >>= EntryBits(e);
        bc -= EntryBits(e);
        const uint16_t pair = static_cast<uint16_t>(EntryValue(e));
        std::memcpy(op, &pair, 2);
        op += LiteralCount(e);
        if (++k == 5) break;
        e = L[bb & LowMask(kLitRoot)];
        if (EntryKind(e) != kLiteral) break;
      }
      continue;
    }
    if (EntryKind(e) == kSubTable) {
      bb >>= kLitRoot;
      bc -= kLitRoot;
      e = L[EntryValue(e) + (bb & LowMask(EntryExtra(e)))];
    }
    bb >>= EntryBits(e);
    bc -= EntryBits(e);
    if (EntryKind(e) == kLiteral) {
      *op++ = static_cast<uint8_t>(EntryValue(e));
      continue;
    }
    if (EntryKind(e) != kBase) {
      if (EntryKind(e) == kEndOfBlock) endOfBlock = true;
      else error = "Inflate codes 99";
      break;
    }
    unsigned extra = EntryExtra(e);
    uint32_t length = EntryValue(e) + static_cast<uint32_t>(bb & LowMask(extra));
    bb >>= extra;
    bc -= extra;

    uint32_t d = D[bb & LowMask(kDistRoot)];
    if (EntryKind(d) == kSubTable) {
      bb >>= kDistRoot;
      bc -= kDistRoot;
      d = D[EntryValue(d) + (bb & LowMask(EntryExtra(d)))];
    }
    bb >>= EntryBits(d);
    bc -= EntryBits(d);
    if (EntryKind(d) != kBase) {
      error = "Inflate codes 99:2";
      break;
    }
    extra = EntryExtra(d);
    uint32_t distance = EntryValue(d) + static_cast<uint32_t>(bb & LowMask(extra));
    bb >>= extra;
    bc -= extra;

    // The buffer always holds 32 KB before `op`, so the source is inside it; before any
    // output that history is zero.
    const uint8_t* src = op - distance;
    uint8_t* end = op + length;
    if (distance >= 16) {
      do {
        std::memcpy(op, src, 16);
        op += 16;
        src += 16;
      } while (op < end);
    } else if (distance >= 8) {
      do {
        std::memcpy(op, src, 8);
        op += 8;
        src += 8;
      } while (op < end);
    } else if (distance == 1) {
      std::memset(op, *src, length);
    } else {
      do *op++ = *src++;
      while (op < end);
    }
    op = end;
  }

  bits = bb;
  bitCount = bc;
  in = ip;
  out = op;
  if (error) throw Error(error);
  return endOfBlock;
}

// One code, reading exactly the bits it needs; used at the end of the input.
bool TDeflate::State::CarefulCode(const Table& litTable, const Table& distTable) {
  uint32_t e = DecodeCareful(litTable, "Inflate codes 99");
  if (EntryKind(e) == kLiteral) {
    *out++ = static_cast<uint8_t>(EntryValue(e));
    if (LiteralCount(e) == 2) *out++ = static_cast<uint8_t>(EntryValue(e) >> 8);
    return false;
  }
  if (EntryKind(e) == kEndOfBlock) return true;
  uint32_t length = EntryValue(e) + GetBits(EntryExtra(e));
  uint32_t d = DecodeCareful(distTable, "Inflate codes 99:2");
  uint32_t distance = EntryValue(d) + GetBits(EntryExtra(d));
  for (uint32_t i = 0; i < length; ++i) {
    if (PieceFull()) FlushPiece();
    *out = *(out - distance);
    ++out;
  }
  return false;
}

TDeflate::TDeflate() : state_(std::make_unique<State>()) {}
TDeflate::~TDeflate() = default;

void TDeflate::Inflate(Stream& input, Stream& output) {
  State& s = *state_;
  s.Reset(input, output);
  bool last;
  do {
    last = s.GetBits(1) != 0;
    switch (s.GetBits(2)) {
      case 0: s.StoredBlock(); break;
      case 1: s.FixedBlock(); break;
      case 2: s.DynamicBlock(); break;
      default: throw Error("Bad block type");
    }
  } while (!last);
  while (s.PieceFull()) s.FlushPiece();
  if (s.out > s.pieceStart) s.WriteOut(s.pieceStart, static_cast<size_t>(s.out - s.pieceStart));
  s.pieceStart = s.out;
}

size_t TDeflate::ReadFollowingBytes(uint8_t* buffer, size_t count) {
  State& s = *state_;
  if (!s.source) return 0;
  unsigned partial = s.bitCount & 7;
  s.bits >>= partial;
  s.bitCount -= partial;
  size_t done = 0;
  while (done < count && s.bitCount >= 8) buffer[done++] = static_cast<uint8_t>(s.GetBits(8));
  s.bits &= LowMask(s.bitCount);
  uint8_t byte;
  while (done < count && s.NextByte(byte)) buffer[done++] = byte;
  return done;
}

void TZLib::Decompress(Stream& input, Stream& output) {
  uint8_t header[2];
  input.ReadBuffer(header, 2);
  if ((header[0] & 0x0F) != 8) throw Error("Invalid compression method in Z-Lib");
  if (header[0] & 0x80) throw Error("Unsupported sliding window size, must be <=7 (32K).");
  TDeflate deflate;
  deflate.Inflate(input, output);
  // The Adler-32 trailer is read but not checked; a missing one is not reported either.
  uint8_t trailer[4];
  deflate.ReadFollowingBytes(trailer, 4);
}

}  // namespace kestrion::png
