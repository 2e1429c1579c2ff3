// Pre-included in the MSVC-target build. Wine's C runtime headers declare
// the double and most float forms of the C99 math functions; MSVC's own
// headers also give the long double forms (long double is double there) and
// a few more, inline. The C++ library names all of them, so they are filled
// in here over the double forms the C runtime exports.
#pragma once
#pragma clang system_header

// Wine's math.h by its path: through the search path the C++ library's own
// math.h would come first.
#include "/usr/include/wine/wine/msvcrt/math.h"

#ifdef __cplusplus
extern "C" {
#endif

// Exported by the C runtime but not declared by Wine's header.
double __cdecl erfc(double);
double __cdecl fma(double, double, double);
double __cdecl nan(const char*);
double __cdecl nexttoward(double, long double);

#define ORLAQ_MATH_L1(name) static inline long double name##l(long double x) { return name((double)x); }
#define ORLAQ_MATH_L2(name) \
    static inline long double name##l(long double x, long double y) { return name((double)x, (double)y); }
ORLAQ_MATH_L1(acos) ORLAQ_MATH_L1(asin) ORLAQ_MATH_L1(atan) ORLAQ_MATH_L1(ceil) ORLAQ_MATH_L1(cos)
ORLAQ_MATH_L1(cosh) ORLAQ_MATH_L1(exp) ORLAQ_MATH_L1(fabs) ORLAQ_MATH_L1(floor) ORLAQ_MATH_L1(log)
ORLAQ_MATH_L1(log10) ORLAQ_MATH_L1(sin) ORLAQ_MATH_L1(sinh) ORLAQ_MATH_L1(sqrt) ORLAQ_MATH_L1(tan)
ORLAQ_MATH_L1(tanh) ORLAQ_MATH_L1(acosh) ORLAQ_MATH_L1(asinh) ORLAQ_MATH_L1(atanh) ORLAQ_MATH_L1(cbrt)
ORLAQ_MATH_L1(erf) ORLAQ_MATH_L1(erfc) ORLAQ_MATH_L1(exp2) ORLAQ_MATH_L1(expm1) ORLAQ_MATH_L1(lgamma)
ORLAQ_MATH_L1(log1p) ORLAQ_MATH_L1(log2) ORLAQ_MATH_L1(logb) ORLAQ_MATH_L1(nearbyint) ORLAQ_MATH_L1(rint)
ORLAQ_MATH_L1(round) ORLAQ_MATH_L1(tgamma) ORLAQ_MATH_L1(trunc)
ORLAQ_MATH_L2(atan2) ORLAQ_MATH_L2(fmod) ORLAQ_MATH_L2(pow) ORLAQ_MATH_L2(copysign) ORLAQ_MATH_L2(fdim)
ORLAQ_MATH_L2(fmax) ORLAQ_MATH_L2(fmin) ORLAQ_MATH_L2(hypot) ORLAQ_MATH_L2(nextafter) ORLAQ_MATH_L2(remainder)
#undef ORLAQ_MATH_L1
#undef ORLAQ_MATH_L2

static inline float erfcf(float x) { return (float)erfc(x); }
static inline float fmaf(float x, float y, float z) { return (float)fma(x, y, z); }
static inline float nanf(const char* tag) { return (float)nan(tag); }
static inline float nexttowardf(float x, long double y) { return (float)nexttoward(x, y); }
static inline long double fmal(long double x, long double y, long double z) { return fma((double)x, (double)y, (double)z); }
static inline long double nanl(const char* tag) { return nan(tag); }
static inline long double nexttowardl(long double x, long double y) { return nexttoward((double)x, y); }
static inline long double frexpl(long double x, int* e) { return frexp((double)x, e); }
static inline long double ldexpl(long double x, int e) { return ldexp((double)x, e); }
static inline long double modfl(long double x, long double* i) {
    double d;
    double r = modf((double)x, &d);
    *i = d;
    return r;
}
static inline int ilogbl(long double x) { return ilogb((double)x); }
static inline long long llrintl(long double x) { return llrint((double)x); }
static inline long long llroundl(long double x) { return llround((double)x); }
static inline long lrintl(long double x) { return lrint((double)x); }
static inline long lroundl(long double x) { return lround((double)x); }
static inline long double remquol(long double x, long double y, int* q) { return remquo((double)x, (double)y, q); }
static inline long double scalblnl(long double x, long e) { return scalbln((double)x, e); }
static inline long double scalbnl(long double x, int e) { return scalbn((double)x, e); }

#ifdef __cplusplus
}
#endif
