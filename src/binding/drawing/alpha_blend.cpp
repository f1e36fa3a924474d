#include "binding/drawing/alpha_blend.h"

#include <initializer_list>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace sdl {
namespace {

// One pixel, as SDL's routine computes it. Alpha 255 is a copy and alpha 0 no change: the formula
// itself would darken the first and the second by a step.
std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  std::uint32_t out = (((a * 255) >> 8) + (((d >> 24) * (255 - a)) >> 8)) << 24;
  for (const int shift : {0, 8, 16})
    out |= (((((s >> shift) & 255) * a) >> 8) + ((((d >> shift) & 255) * (255 - a)) >> 8)) << shift;
  return out;
}

void blendScalar(const std::uint32_t* src, std::uint32_t* dst, int count) {
  for (int i = 0; i < count; ++i) dst[i] = blendPixel(src[i], dst[i]);
}

#if defined(__x86_64__)

// Pixels widened to 16-bit lanes B, G, R, A: the source weighted by a (its alpha lane by 255), the
// destination by 255 - a, each product shifted down by 8 before the sum, as in SDL. Lane 3 of each
// pixel is its alpha.
__m128i weighSse2(__m128i s16, __m128i d16) {
  const __m128i a16 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
  const __m128i alphaLane = _mm_set1_epi64x(0x00ff000000000000LL), low8 = _mm_set1_epi16(0xff);
  return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, _mm_or_si128(a16, alphaLane)), 8),
                       _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_xor_si128(a16, low8)), 8));
}

__attribute__((target("avx2"))) __m256i weighAvx2(__m256i s16, __m256i d16) {
  const __m256i a16 = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xff), 0xff);
  const __m256i alphaLane = _mm256_set1_epi64x(0x00ff000000000000LL), low8 = _mm256_set1_epi16(0xff);
  return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s16, _mm256_or_si256(a16, alphaLane)), 8),
                          _mm256_srli_epi16(_mm256_mullo_epi16(d16, _mm256_xor_si256(a16, low8)), 8));
}

void blendSse2(const std::uint32_t* src, std::uint32_t* dst, int count) {
  const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(255);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i a = _mm_srli_epi32(s, 24);
    const __m128i clear = _mm_cmpeq_epi32(a, zero), full = _mm_cmpeq_epi32(a, opaque);
    if (_mm_movemask_epi8(clear) == 0xffff) continue;
    auto* const out = reinterpret_cast<__m128i*>(dst + i);
    if (_mm_movemask_epi8(full) == 0xffff) {
      _mm_storeu_si128(out, s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(out);
    __m128i v = _mm_packus_epi16(weighSse2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                 weighSse2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    v = _mm_or_si128(_mm_and_si128(full, s), _mm_andnot_si128(full, v));
    v = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, v));
    _mm_storeu_si128(out, v);
  }
  blendScalar(src + i, dst + i, count - i);
}

__attribute__((target("avx2"))) void blendAvx2(const std::uint32_t* src, std::uint32_t* dst, int count) {
  const __m256i zero = _mm256_setzero_si256(), opaque = _mm256_set1_epi32(255);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i a = _mm256_srli_epi32(s, 24);
    const __m256i clear = _mm256_cmpeq_epi32(a, zero), full = _mm256_cmpeq_epi32(a, opaque);
    if (_mm256_movemask_epi8(clear) == -1) continue;
    auto* const out = reinterpret_cast<__m256i*>(dst + i);
    if (_mm256_movemask_epi8(full) == -1) {
      _mm256_storeu_si256(out, s);
      continue;
    }
    const __m256i d = _mm256_loadu_si256(out);
    // Unpacking and packing work within each 128-bit half alike, so the pixels come back in order.
    __m256i v = _mm256_packus_epi16(weighAvx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero)),
                                    weighAvx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero)));
    v = _mm256_blendv_epi8(v, s, full);
    v = _mm256_blendv_epi8(v, d, clear);
    _mm256_storeu_si256(out, v);
  }
  blendSse2(src + i, dst + i, count - i);
}

using BlendFunction = void (*)(const std::uint32_t*, std::uint32_t*, int);

BlendFunction blendBest() {
  static const BlendFunction best = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? blendAvx2 : blendSse2;
  }();
  return best;
}

#endif

}  // namespace

bool BlendRowMatchesSdl() {
#if defined(__x86_64__)
  return true;
#else
  return false;  // SDL blends with other routines elsewhere, which round otherwise
#endif
}

void BlendRow(const std::uint32_t* src, std::uint32_t* dst, int count) {
#if defined(__x86_64__)
  blendBest()(src, dst, count);
#else
  blendScalar(src, dst, count);
#endif
}

}  // namespace sdl
