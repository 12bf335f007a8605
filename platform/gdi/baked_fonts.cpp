// The bitmap-font resource's byte form: little-endian fields, each glyph's mask as a bit stream.
//   "TBF1", u16 faces; per face: u8 family, u8 bold, u8 italic, 6 x i32 metrics, u16 strikes;
//   per strike: u16 em, 256 x (i16 left, i16 top, u16 width, u16 height, i16 advance, bits).
#include "baked_fonts.h"

#include <algorithm>
#include <cstring>

namespace gdi {

namespace {

// Turns font faces into a byte stream and back, and serves glyphs from the decoded result. The
// stream carries no field tags, only counts and glyph sizes, so the encoder and the decoder must
// visit the fields in exactly the same order and widths; a change to one needs the same change in
// the other. Writer appends to a growing buffer, while Reader walks a span and remembers its first
// failure, which lets the decoder read several fields before it checks.
constexpr char kMagic[4] = {'T', 'B', 'F', '1'};

class Writer {
public:
    void bytes(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        m_out.insert(m_out.end(), b, b + n);
    }
    void u8(unsigned v) { m_out.push_back(static_cast<uint8_t>(v)); }
    void u16(unsigned v)
    {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    // Narrowing to 32 bits first gives the same four bytes whether long has 32 or 64 bits: -2
    // becomes 0xFFFFFFFE, written FE FF FF FF.
    void i32(long v)
    {
        const auto u = static_cast<uint32_t>(static_cast<int32_t>(v));
        u16(u & 0xFFFF);
        u16(u >> 16);
    }
    // Eight pixels go into a byte, the first in the lowest bit, and any nonzero value counts as
    // set. Rows are not padded, only the end of the mask: 1,0,0,1,1,0,0,0,1 gives 0x19 and 0x01,
    // and a 5 x 3 glyph takes two bytes.
    void bits(const std::vector<uint8_t>& mask)
    {
        for (size_t i = 0; i < mask.size(); i += 8) {
            unsigned byte = 0;
            for (size_t j = 0; j < 8 && i + j < mask.size(); ++j)
                byte |= (mask[i + j] ? 1u : 0u) << j;
            u8(byte);
        }
    }
    std::vector<uint8_t> take() { return std::move(m_out); }

private:
    std::vector<uint8_t> m_out;
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> in) : m_in(in) {}
    bool ok() const { return m_ok; }
    bool at_end() const { return m_at == m_in.size(); }
    bool take(void* p, size_t n)
    {
        // m_at never passes the end, so the subtraction cannot wrap. A failed read copies nothing
        // and does not advance, and every later read fails too.
        if (!m_ok || m_in.size() - m_at < n)
            return m_ok = false;
        std::memcpy(p, m_in.data() + m_at, n);
        m_at += n;
        return true;
    }
    unsigned u8()
    {
        // Stays 0 when the read fails, so callers get a defined value and can leave the ok() test
        // until later.
        uint8_t b = 0;
        take(&b, 1);
        return b;
    }
    unsigned u16() { return u8() | (u8() << 8); }
    int i16() { return static_cast<int16_t>(u16()); }
    long i32()
    {
        const uint32_t lo = u16(), hi = u16();
        // The cast through int32_t restores the sign: 0xFFFFFFFE becomes -2, not 4294967294 in a
        // 64-bit long.
        return static_cast<int32_t>(lo | (hi << 16));
    }
    // The mask must already have its final size, since that alone decides how many bytes are
    // consumed. Pixels come back as 0 or 1.
    void bits(std::vector<uint8_t>& mask)
    {
        for (size_t i = 0; i < mask.size(); i += 8) {
            const unsigned byte = u8();
            for (size_t j = 0; j < 8 && i + j < mask.size(); ++j)
                mask[i + j] = (byte >> j) & 1;
        }
    }

private:
    std::span<const uint8_t> m_in;
    size_t m_at = 0;
    bool m_ok = true;
};

class BakedFontFace final : public FontFace {
public:
    explicit BakedFontFace(const BakedFace& face) : m_face(face) {}
    const FaceMetrics& metrics() const override { return m_face.metrics; }
    void set_em(int em) override
    {
        // Cleared first, so a size without a strike leaves no strike selected and glyph returns
        // empty glyphs, as it does before the first set_em. Only an exact size matches; the
        // nearest one is not taken.
        m_strike = nullptr;
        for (const BakedStrike& s : m_face.strikes)
            if (s.em == em)
                m_strike = &s;
    }
    Glyph glyph(uint8_t ch) const override { return m_strike ? m_strike->glyphs[ch] : Glyph{}; }

private:
    // A reference, not a copy: the face passed in must outlive this object, and its strikes must
    // stay in place while m_strike points at one.
    const BakedFace& m_face;
    const BakedStrike* m_strike = nullptr;
};

}  // namespace

std::vector<uint8_t> encode_baked_fonts(std::span<const BakedFace> faces)
{
    Writer w;
    w.bytes(kMagic, sizeof kMagic);
    w.u16(static_cast<unsigned>(faces.size()));
    for (const BakedFace& f : faces) {
        w.u8(static_cast<unsigned>(f.request.family));
        w.u8(f.request.bold);
        w.u8(f.request.italic);
        for (long v : {f.metrics.upem, f.metrics.win_ascent, f.metrics.win_descent, f.metrics.line_gap,
                       f.metrics.underline_position, f.metrics.underline_thickness})
            w.i32(v);
        w.u16(static_cast<unsigned>(f.strikes.size()));
        for (const BakedStrike& s : f.strikes) {
            w.u16(static_cast<unsigned>(s.em));
            for (const Glyph& g : s.glyphs) {
                // The mask keeps the low 16 bits of a negative offset, so -1 is stored as 0xFFFF
                // and Reader::i16 turns it back into -1.
                w.u16(static_cast<unsigned>(g.left) & 0xFFFF);
                w.u16(static_cast<unsigned>(g.top) & 0xFFFF);
                w.u16(static_cast<unsigned>(g.width));
                w.u16(static_cast<unsigned>(g.height));
                w.u16(static_cast<unsigned>(g.advance) & 0xFFFF);
                w.bits(g.mask);
            }
        }
    }
    return w.take();
}

std::optional<std::vector<BakedFace>> decode_baked_fonts(std::span<const uint8_t> bytes)
{
    Reader r(bytes);
    char magic[4] = {};
    if (!r.take(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0)
        return std::nullopt;
    std::vector<BakedFace> faces(r.u16());
    for (BakedFace& f : faces) {
        const unsigned family = r.u8();
        // Checked before the cast, so a number above the last accepted family never becomes an
        // enum value.
        if (family > static_cast<unsigned>(Family::Mono))
            return std::nullopt;
        f.request.family = static_cast<Family>(family);
        f.request.bold = r.u8() != 0;
        f.request.italic = r.u8() != 0;
        for (long* v : {&f.metrics.upem, &f.metrics.win_ascent, &f.metrics.win_descent, &f.metrics.line_gap,
                        &f.metrics.underline_position, &f.metrics.underline_thickness})
            *v = r.i32();
        f.strikes.resize(r.u16());
        for (BakedStrike& s : f.strikes) {
            s.em = static_cast<int>(r.u16());
            for (Glyph& g : s.glyphs) {
                g.left = r.i16();
                g.top = r.i16();
                g.width = static_cast<int>(r.u16());
                g.height = static_cast<int>(r.u16());
                g.advance = r.i16();
                g.mask.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.height), 0);
                r.bits(g.mask);
                // Tested after each glyph, so truncated input ends the decoding here instead of
                // running through the remaining glyphs and strikes.
                if (!r.ok())
                    return std::nullopt;
            }
        }
        // A face with no strikes never reaches the test in the glyph loop, so its header fields
        // are checked here.
        if (!r.ok() || f.metrics.upem <= 0)
            return std::nullopt;
    }
    // The magic alone reads a face count of 0 and skips the loop with every byte consumed; only
    // ok() shows that the count was missing. at_end() refuses trailing bytes.
    if (!r.ok() || !r.at_end())
        return std::nullopt;
    return faces;
}

std::unique_ptr<FontFace> open_baked_face(std::span<const BakedFace> faces, const FaceRequest& request)
{
    // All three properties must match; there is no fallback to a similar face.
    const auto found = std::find_if(faces.begin(), faces.end(), [&](const BakedFace& f) {
        return f.request.family == request.family && f.request.bold == request.bold &&
               f.request.italic == request.italic;
    });
    if (found == faces.end())
        return nullptr;
    return std::make_unique<BakedFontFace>(*found);
}

}  // namespace gdi
