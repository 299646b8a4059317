#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"

// Improved gradient noise (the 2002 reference algorithm) on the z = 0 slice, remapped to [0, 1].

namespace engine {

namespace {

// The reference permutation of 0..255, repeated so that lookups of i + 1 need no wrap.
constexpr std::uint8_t PERMUTATION[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103,
    30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,
    197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174,
    20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231,
    83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143,
    54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196,
    135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124,
    123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,
    182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101,
    155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185,
    112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,
    51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176,
    115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243,
    141, 128, 195, 78,  66,  215, 61,  156, 180};

inline int Perm(int i) {
    return PERMUTATION[i & 255];
}

inline double Fade(double t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

// Not called Lerp: inside Mathf::PerlinNoise that name would find Mathf::Lerp(a, b, t) first
// (class scope before namespace scope), which clamps and takes its arguments in another order;
// the noise then jumped at every cell border.
inline double NoiseLerp(double t, double a, double b) {
    return a + t * (b - a);
}

// The twelve cube-edge gradients (and four repeats) by hash & 15, on the z = 0 slice: the x and y
// parts of each, 1, -1 or 0. A table instead of the reference's branches; multiplying by these
// is exact, so the noise is bit for bit the reference's.
constexpr double GRAD_X[16] = {1, -1, 1, -1, 1, -1, 1, -1, 0, 0, 0, 0, 1, 0, -1, 0};
constexpr double GRAD_Y[16] = {1, 1, -1, -1, 0, 0, 0, 0, 1, -1, 1, -1, 1, -1, 1, -1};

// Dot product of (x, y, 0) with the gradient picked by hash.
inline double Grad(int hash, double x, double y) {
    const int h = hash & 15;
    return GRAD_X[h] * x + GRAD_Y[h] * y;
}

// std::floor without the library call (no SSE4.1 rounding instruction in the baseline target).
// Exact: every float of magnitude 2^23 or more is already a whole number.
inline double Floor(double x) {
    if (!(std::fabs(x) < 8388608.0))
        return x;
    const double t = static_cast<double>(static_cast<std::int64_t>(x));
    return t > x ? t - 1.0 : t;
}

}  // namespace

float Mathf::PerlinNoise(float xIn, float yIn) {
    if (!std::isfinite(xIn) || !std::isfinite(yIn)) {
        return 0.5f;
    }
    double fx = Floor(static_cast<double>(xIn));
    double fy = Floor(static_cast<double>(yIn));
    // Lattice cell, wrapped to the 256 period; done in 64 bits so huge inputs cannot overflow.
    int xi = static_cast<int>(static_cast<std::int64_t>(fx) & 255);
    int yi = static_cast<int>(static_cast<std::int64_t>(fy) & 255);
    double x = static_cast<double>(xIn) - fx;
    double y = static_cast<double>(yIn) - fy;
    double u = Fade(x);
    double v = Fade(y);

    // Hashes of the four cell corners (z = 0 plane).
    int a = Perm(xi) + yi;
    int aa = Perm(a);
    int ab = Perm(a + 1);
    int b = Perm(xi + 1) + yi;
    int ba = Perm(b);
    int bb = Perm(b + 1);

    double n =
        NoiseLerp(v, NoiseLerp(u, Grad(Perm(aa), x, y), Grad(Perm(ba), x - 1.0, y)),
                  NoiseLerp(u, Grad(Perm(ab), x, y - 1.0), Grad(Perm(bb), x - 1.0, y - 1.0)));
    // n lies in [-1, 1]; clamp guards the edges against rounding.
    return Clamp01(static_cast<float>((n + 1.0) * 0.5));
}

}  // namespace engine
