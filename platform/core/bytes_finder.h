// Finding the bytes of one text in others, sixteen places at a time where the processor can.
#pragma once

#include <QtGlobal>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Finds one text, of one byte or more, byte for byte with no regard to characters. What depends
// on the text alone is done once, for callers that look for it in many texts in turn. The text
// is not copied: it must outlive the finder.
class BytesFinder {
  public:
    BytesFinder(const char* needle, qsizetype n) : needle_(needle), m_(n) {
#if defined(__SSE2__)
        first_ = _mm_set1_epi8(needle_[0]);
        last_ = _mm_set1_epi8(needle_[m_ - 1]);
#endif
    }

    // Offset of the first occurrence in hay[0..n), or -1.
    qsizetype find(const char* hay, qsizetype n) const {
        qsizetype i = 0;
#if defined(__SSE2__)
        // Sixteen places at a time: a place is a candidate when both the text's first and last
        // bytes stand where they should; only candidates are compared in full.
        for (; i + m_ - 1 + 16 <= n; i += 16) {
            const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i));
            const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i + m_ - 1));
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi8(f, first_), _mm_cmpeq_epi8(l, last_))));
            for (; mask; mask &= mask - 1) {
                const qsizetype at = i + std::countr_zero(mask);
                if (m_ <= 2 || std::memcmp(hay + at + 1, needle_ + 1, size_t(m_ - 2)) == 0)
                    return at;
            }
        }
#endif
        for (; i + m_ <= n; ++i)
            if (hay[i] == needle_[0] && std::memcmp(hay + i, needle_, size_t(m_)) == 0) return i;
        return -1;
    }

  private:
    const char* needle_;
    qsizetype m_;
#if defined(__SSE2__)
    __m128i first_, last_;
#endif
};
