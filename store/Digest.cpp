// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Digest.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cstring>
#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

#include "store/Format.h"
#include "store/JournalForm.h"
#include "store/Store.h"

namespace tarvin {

namespace {

// Computes SHA-256 by one of two routes, picked once per process: the processor's SHA instructions
// on x86-64, or QCryptographicHash. The block functions compress and compress2 may be called only
// when Sha256::onProcessor() is true, so every caller asks it first or looks at qt_, which is set
// from it. Sha256 takes a message in pieces and carries a partial block between adds, while
// Sha256Hex and Sha256HexEach pad a short message whole in a local buffer and fall back to Sha256
// for longer ones. FilesDigest runs the three store files through one Sha256 in a fixed order.
QByteArrayView view(std::string_view s) { return {s.data(), static_cast<qsizetype>(s.size())}; }

// The state every SHA-256 starts from. It stands outside the processor condition because
// Sha256::reset copies it on every platform.
constexpr std::uint32_t Sha256Start[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

#if defined(__x86_64__)
// The constant of each round, read four at a time. The alignment is a must: _mm_load_si128 faults
// on an address that is not a multiple of 16, and every offset of 4 words keeps it one.
alignas(16) constexpr std::uint32_t Sha256Rounds[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// Asks CPUID for all three extensions that the target attribute of compress names: lacking any
// one, the first such instruction would stop the program. SSSE3 and SSE4.1 are bits 9 and 19 of
// ECX in leaf 1, SHA is bit 29 of EBX in leaf 7.
bool hasShaInstructions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    // Taken before the second query, which overwrites c.
    const bool ssse3 = (c & (1u << 9)) != 0, sse41 = (c & (1u << 19)) != 0;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return ssse3 && sse41 && (b & (1u << 29)) != 0;
}

// The rounds over `blocks` blocks of 64 bytes, four at a time as the SHA
// instructions take them: the state held as ABEF and CDGH.
__attribute__((target("sha,ssse3,sse4.1"))) void compress(std::uint32_t state[8], const unsigned char* data,
                                                          std::size_t blocks) {
    // Reverses the bytes within each 32-bit word, since SHA-256 reads its words big-endian and the
    // processor loads them little-endian: the bytes 61 62 63 80 become the word 0x61626380.
    const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    __m128i cdgh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
    // From the plain order A to H into the two halves the instructions want. Written from the
    // highest lane down, t becomes CDAB and cdgh EFGH; the align then joins AB with EF, and the
    // blend CD with GH.
    t = _mm_shuffle_epi32(t, 0xB1);
    cdgh = _mm_shuffle_epi32(cdgh, 0x1B);
    __m128i abef = _mm_alignr_epi8(t, cdgh, 8);
    cdgh = _mm_blend_epi16(cdgh, t, 0xF0);
    // With no blocks the state is only rearranged and put back, so it comes out as it went in.
    for (; blocks > 0; --blocks, data += 64) {
        // The state before the block, added to the result of its 64 rounds at the end, as SHA-256
        // chains its blocks.
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        // The last sixteen schedule words, in a ring of four vectors: step g overwrites the
        // oldest, w[g % 4].
        __m128i w[4];
        for (int g = 0; g < 16; ++g) {
            __m128i& x = w[g % 4];
            if (g < 4) {
                x = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * g)),
                                     byteOrder);
            } else {
                const __m128i& x1 = w[(g + 1) % 4];
                const __m128i& x2 = w[(g + 2) % 4];
                const __m128i& x3 = w[(g + 3) % 4];
                // The next four schedule words out of the last sixteen. At g = 4, x holds words 0
                // to 3 and x3 words 12 to 15; the align picks words 9 to 12, and x becomes words
                // 16 to 19. x must be read before it is overwritten, which the single expression
                // sees to.
                x = _mm_sha256msg2_epu32(
                    _mm_add_epi32(_mm_sha256msg1_epu32(x, x1), _mm_alignr_epi8(x3, x2, 4)), x3);
            }
            __m128i k =
                _mm_add_epi32(x, _mm_load_si128(reinterpret_cast<const __m128i*>(Sha256Rounds + 4 * g)));
            // Each call does two rounds with the lower two words of k and returns the new ABEF;
            // the old ABEF serves as the new CDGH. So the variables trade roles here and trade
            // back at the second call, and both names are right again after four rounds.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, k);
            // Brings the upper two words of k down for the second pair of rounds.
            k = _mm_shuffle_epi32(k, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, k);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    // The way back from ABEF and CDGH to A to D and E to H, the reverse of the shuffles at the
    // start.
    t = _mm_shuffle_epi32(abef, 0x1B);
    cdgh = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(t, cdgh, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(cdgh, t, 8));
}

// The same over two messages side by side, `blocks` blocks of each: the
// rounds of one wait for the result of the round before, and the other's
// rounds fill those waits, so that two short messages take little more than
// the time of one.
__attribute__((target("sha,ssse3,sse4.1"))) void compress2(std::uint32_t stateA[8], const unsigned char* a,
                                                           std::uint32_t stateB[8], const unsigned char* b,
                                                           std::size_t blocks) {
    const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i abefA, cdghA, abefB, cdghB;
    {
        // The same rearrangement as in compress, once for each state.
        __m128i t = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(stateA)), 0xB1);
        cdghA = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(stateA + 4)), 0x1B);
        abefA = _mm_alignr_epi8(t, cdghA, 8);
        cdghA = _mm_blend_epi16(cdghA, t, 0xF0);
        t = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(stateB)), 0xB1);
        cdghB = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(stateB + 4)), 0x1B);
        abefB = _mm_alignr_epi8(t, cdghB, 8);
        cdghB = _mm_blend_epi16(cdghB, t, 0xF0);
    }
    // Both messages must have `blocks` blocks left to read; the caller passes the smaller of the
    // two remainders.
    for (; blocks > 0; --blocks, a += 64, b += 64) {
        const __m128i abefABefore = abefA, cdghABefore = cdghA, abefBBefore = abefB, cdghBBefore = cdghB;
        __m128i wA[4], wB[4];
        for (int g = 0; g < 16; ++g) {
            __m128i& xA = wA[g % 4];
            __m128i& xB = wB[g % 4];
            if (g < 4) {
                xA = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * g)),
                                      byteOrder);
                xB = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * g)),
                                      byteOrder);
            } else {
                xA = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(xA, wA[(g + 1) % 4]),
                                                        _mm_alignr_epi8(wA[(g + 3) % 4], wA[(g + 2) % 4], 4)),
                                          wA[(g + 3) % 4]);
                xB = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(xB, wB[(g + 1) % 4]),
                                                        _mm_alignr_epi8(wB[(g + 3) % 4], wB[(g + 2) % 4], 4)),
                                          wB[(g + 3) % 4]);
            }
            const __m128i round = _mm_load_si128(reinterpret_cast<const __m128i*>(Sha256Rounds + 4 * g));
            __m128i kA = _mm_add_epi32(xA, round), kB = _mm_add_epi32(xB, round);
            // The calls for A and B alternate on purpose: neither depends on the other, so the
            // processor can start one while the other is still under way. Grouping them by message
            // would lose the gain.
            cdghA = _mm_sha256rnds2_epu32(cdghA, abefA, kA);
            cdghB = _mm_sha256rnds2_epu32(cdghB, abefB, kB);
            kA = _mm_shuffle_epi32(kA, 0x0E);
            kB = _mm_shuffle_epi32(kB, 0x0E);
            abefA = _mm_sha256rnds2_epu32(abefA, cdghA, kA);
            abefB = _mm_sha256rnds2_epu32(abefB, cdghB, kB);
        }
        abefA = _mm_add_epi32(abefA, abefABefore);
        cdghA = _mm_add_epi32(cdghA, cdghABefore);
        abefB = _mm_add_epi32(abefB, abefBBefore);
        cdghB = _mm_add_epi32(cdghB, cdghBBefore);
    }
    __m128i t = _mm_shuffle_epi32(abefA, 0x1B);
    cdghA = _mm_shuffle_epi32(cdghA, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(stateA), _mm_blend_epi16(t, cdghA, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(stateA + 4), _mm_alignr_epi8(cdghA, t, 8));
    t = _mm_shuffle_epi32(abefB, 0x1B);
    cdghB = _mm_shuffle_epi32(cdghB, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(stateB), _mm_blend_epi16(t, cdghB, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(stateB + 4), _mm_alignr_epi8(cdghB, t, 8));
}
#else
bool hasShaInstructions() { return false; }
// Empty bodies so that the callers compile: with hasShaInstructions() false, no path leads here.
void compress(std::uint32_t*, const unsigned char*, std::size_t) {}
void compress2(std::uint32_t*, const unsigned char*, std::uint32_t*, const unsigned char*, std::size_t) {}
#endif

// The padding of a message of `bits` bits written after its last byte at
// `at`, to `end` (a whole block with room for it): a 1 bit, zeros, the length.
void padded(unsigned char* block, std::size_t at, std::size_t end, std::uint64_t bits) {
    block[at] = 0x80;
    // Needs at + 9 <= end, or the length wraps round to a huge value. At at = 55 and end = 64 it
    // is 0: the 1 bit and the length just fill the block.
    std::memset(block + at + 1, 0, end - 8 - at - 1);
    // The length goes big-endian into the last eight bytes: for a message of 3 bytes, 24 ends up
    // in block[end - 1] and the seven before it are 0.
    for (std::size_t k = 0; k < 8; ++k) block[end - 8 + k] = static_cast<unsigned char>(bits >> (56 - 8 * k));
}

// The first `bytes` bytes of the digest in `state` as lowercase hex digits.
void hexOf(const std::uint32_t state[8], char* out, std::size_t bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    for (std::size_t k = 0; k < bytes; ++k) {
        // The digest's bytes are the state words read from their high end: byte 5 is state[1] >>
        // 16. No terminating zero is written after the digits.
        const auto b = static_cast<unsigned char>(state[k / 4] >> (24 - 8 * (k % 4)));
        *out++ = digits[b >> 4];
        *out++ = digits[b & 15];
    }
}

}  // namespace

// Defined here so that the header needs no Qt header; Sha256 holds it by pointer alone.
struct Sha256::ByQt {
    QCryptographicHash hash{QCryptographicHash::Sha256};
};

// The processor is asked on the first call and the answer kept; the initialisation of a local
// static is safe across threads.
bool Sha256::onProcessor() {
    static const bool has = hasShaInstructions();
    return has;
}

Sha256::Sha256() {
    // From here on qt_ tells the route: null means the instructions, and state_, block_, used_ and
    // total_ count; otherwise the Qt object holds the whole message state.
    if (!onProcessor()) qt_ = std::make_unique<ByQt>();
    reset();
}

// Has to stand below ByQt: the unique_ptr can delete it only where the type is complete.
Sha256::~Sha256() = default;

void Sha256::reset() {
    std::copy(std::begin(Sha256Start), std::end(Sha256Start), state_);
    used_ = 0;
    total_ = 0;
    if (qt_) qt_->hash.reset();
}

// Between calls used_ stays below 64, and block_ holds the bytes that do not yet make a block.
// With 40 bytes held, an add of 100 tops the block up with 24, hashes one block straight from the
// caller's memory and keeps the last 12.
void Sha256::add(std::string_view bytes) {
    if (bytes.empty()) return;  // its data may be no pointer at all
    if (qt_) {
        qt_->hash.addData(view(bytes));
        return;
    }
    total_ += bytes.size();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
    if (used_ > 0) {
        const std::size_t take = std::min(size, sizeof block_ - used_);
        std::memcpy(block_ + used_, data, take);
        used_ += take;
        data += take;
        size -= take;
        // Still short of a block, and all of the input is in block_.
        if (used_ < sizeof block_) return;
        compress(state_, block_, 1);
        used_ = 0;
    }
    if (size >= 64) compress(state_, data, size / 64);
    data += size / 64 * 64;
    size %= 64;
    // used_ is 0 here, whether nothing was held before or the held block was just hashed, so the
    // rest goes to the start of block_.
    std::memcpy(block_ + used_, data, size);
    used_ += size;
}

std::string Sha256::hex(std::size_t bytes) {
    bytes = std::min<std::size_t>(bytes, 32);
    std::string out(2 * bytes, '0');
    hex(out.data(), bytes);
    return out;
}

void Sha256::hex(char* out, std::size_t bytes) {
    // Clamped to the digest's 32 bytes, so that neither the Qt result nor the state is read past
    // its end.
    bytes = std::min<std::size_t>(bytes, 32);
    if (qt_) {
        static constexpr char digits[] = "0123456789abcdef";
        const QByteArray d = qt_->hash.result();
        for (qsizetype k = 0; k < static_cast<qsizetype>(bytes); ++k) {
            *out++ = digits[static_cast<unsigned char>(d[k]) >> 4];
            *out++ = digits[static_cast<unsigned char>(d[k]) & 15];
        }
    } else {
        // The bytes not yet hashed and the padding, one block or two.
        alignas(16) unsigned char tail[128];
        std::memcpy(tail, block_, used_);
        // The padding takes at least nine bytes, the 1 bit's and the length's eight: 55 held bytes
        // still end in one block, 56 need a second.
        const std::size_t end = used_ < 56 ? 64 : 128;
        padded(tail, used_, end, total_ * 8);
        compress(state_, tail, end / 64);
        hexOf(state_, out, bytes);
    }
    // Both routes end ready for the next message, which lets Sha256Hex keep one object for many.
    reset();
}

namespace {

// Room for a short message and its padding, hashed in one go.
constexpr std::size_t ShortRoom = 512;

// `first` and `second` one after the other and padded in `message`; the
// blocks they take.
std::size_t padShort(std::string_view first, std::string_view second, unsigned char* message) {
    const std::size_t size = first.size() + second.size();
    // An empty view may carry a null pointer, which memcpy must not be given even for no bytes.
    if (!first.empty()) std::memcpy(message, first.data(), first.size());
    if (!second.empty()) std::memcpy(message + first.size(), second.data(), second.size());
    // Rounds size + 9 up to whole blocks: 55 bytes give 127 / 64 = 1, 56 give 128 / 64 = 2. The
    // caller has checked that size + 9 fits in ShortRoom.
    const std::size_t blocks = (size + 9 + 63) / 64;
    padded(message, size, blocks * 64, static_cast<std::uint64_t>(size) * 8);
    return blocks;
}

}  // namespace

void Sha256Hex(std::string_view first, std::string_view second, char* out, std::size_t bytes) {
    bytes = std::min<std::size_t>(bytes, 32);
    // A line is hashed in one go, padded in a buffer of its own: most lines
    // take three blocks, and three adds and a padding added after them cost
    // about as much as one more.
    if (Sha256::onProcessor() && first.size() + second.size() + 9 <= ShortRoom) {
        alignas(16) unsigned char message[ShortRoom];
        const std::size_t blocks = padShort(first, second, message);
        std::uint32_t state[8];
        std::copy(std::begin(Sha256Start), std::end(Sha256Start), state);
        compress(state, message, blocks);
        hexOf(state, out, bytes);
        return;
    }
    // For long messages, or without the instructions. One object for each thread spares building
    // it at every call, and hex leaves it empty for the next.
    thread_local Sha256 hash;
    hash.add(first);
    hash.add(second);
    hash.hex(out, bytes);
}

void Sha256HexEach(std::span<const ShortMessage> messages, std::size_t bytes) {
    bytes = std::min<std::size_t>(bytes, 32);
    const auto fits = [](const ShortMessage& m) { return m.first.size() + m.second.size() + 9 <= ShortRoom; };
    if (!Sha256::onProcessor()) {
        for (const ShortMessage& m : messages) Sha256Hex(m.first, m.second, m.out, bytes);
        return;
    }
    // Two lanes, each with a message under way: both run side by side for
    // as many blocks as the shorter one has left, and a lane whose message
    // ends takes the next, so that lines of other lengths still pair.
    struct Lane {
        alignas(16) unsigned char message[ShortRoom];
        std::uint32_t state[8];
        std::size_t blocks = 0, done = 0;
        // The message under way, or null when the lane found no more to take.
        const ShortMessage* m = nullptr;
    };
    Lane lanes[2];
    std::size_t next = 0;
    // Gives the lane its next short message. Long ones met on the way are hashed at once, so
    // results may be written out of order, each still into its own `out`. The lane stays null only
    // when `messages` is used up.
    const auto load = [&](Lane& lane) {
        lane.m = nullptr;
        while (next < messages.size() && !lane.m) {
            const ShortMessage& m = messages[next++];
            if (!fits(m)) {
                Sha256Hex(m.first, m.second, m.out, bytes);
                continue;
            }
            lane.m = &m;
            lane.blocks = padShort(m.first, m.second, lane.message);
            lane.done = 0;
            std::copy(std::begin(Sha256Start), std::end(Sha256Start), lane.state);
        }
    };
    const auto finish = [&](Lane& lane) {
        hexOf(lane.state, lane.m->out, bytes);
        load(lane);
    };
    load(lanes[0]);
    load(lanes[1]);
    while (lanes[0].m && lanes[1].m) {
        Lane &a = lanes[0], &b = lanes[1];
        // At least 1, as a lane whose message is done is reloaded at once. With 3 and 5 blocks,
        // three run together; if the first lane then takes a message of 4, the next two run beside
        // the 2 left over.
        const std::size_t both = std::min(a.blocks - a.done, b.blocks - b.done);
        compress2(a.state, a.message + 64 * a.done, b.state, b.message + 64 * b.done, both);
        a.done += both;
        b.done += both;
        if (a.done == a.blocks) finish(a);
        if (b.done == b.blocks) finish(b);
    }
    // At most one lane still has a message, and the other is empty because nothing is left to pair
    // with it, so the rest runs alone and nothing is loaded after it.
    for (Lane& lane : lanes)
        if (lane.m) {
            compress(lane.state, lane.message + 64 * lane.done, lane.blocks - lane.done);
            hexOf(lane.state, lane.m->out, bytes);
        }
}

std::string FilesDigest(std::span<const std::uint8_t> subjects, std::span<const std::uint8_t> objects,
                        std::span<const std::uint8_t> matrix) {
    Sha256 hash;
    // The order is part of the value, and no mark is hashed between the files: the digest is that
    // of their bytes run together.
    hash.add(subjects);
    hash.add(objects);
    hash.add(matrix);
    return hash.hex(JournalCheckDigits / 2);
}

// Encodes the files from the tables and reads nothing from the disk. The matrix is encoded the
// same way whatever `levelsAsSaved` is.
std::string FilesDigest(const Store& s, bool levelsAsSaved) {
    return FilesDigest(EncodeFile(s, StoreFile::Subjects, levelsAsSaved),
                       EncodeFile(s, StoreFile::Objects, levelsAsSaved), EncodeFile(s, StoreFile::Matrix));
}

}  // namespace tarvin
