/*
 * Synthesises sound effects by adding tones and filtered noise into float buffers, then shaping
 * the result in place. A caller takes a silent buffer from Buffer, layers the Add calls over it,
 * and finishes with filters, saturation, levelling and either edge fades or a loop crossfade. The
 * noise state advances with each draw, so the order and length of noise calls affect what later
 * calls on the same object produce. StartAtZeroCrossing needs a buffer that already repeats
 * seamlessly, so it belongs after MakeLoop.
 */
#include "content/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace tarnwick::content {
namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

// Band-pass biquad (constant peak gain), coefficients after the usual audio-EQ formulas.
struct BandPass {
    float b0, b2, a1, a2;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    BandPass(float centre, float q, int rate) {
        // The centre is held below half the sample rate: at 44100 Hz it stops at 19845 Hz.
        const float w =
            TWO_PI * std::min(centre, 0.45f * static_cast<float>(rate)) / static_cast<float>(rate);
        const float alpha = std::sin(w) / (2.0f * std::max(q, 0.1f));
        const float a0 = 1.0f + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2.0f * std::cos(w) / a0;
        a2 = (1.0f - alpha) / a0;
    }
    float operator()(float x) {
        // The x1 term is missing because its coefficient is zero in this band-pass.
        const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Linear rise, then exponential fall: with attack 0.01 and decay 0.1, the level at t = 0.11 is
// 1/e, about 0.37. A zero attack starts at full level, and the floor on decay avoids dividing by
// zero.
float Envelope(float t, float attack, float decay) {
    const float rise = attack > 0.0f ? std::min(t / attack, 1.0f) : 1.0f;
    const float fall = t > attack ? std::exp(-(t - attack) / std::max(decay, 1e-4f)) : 1.0f;
    return rise * fall;
}

}  // namespace

SoundSynth::SoundSynth(std::uint32_t seed, int sampleRate)
    : rate_(sampleRate), state_(seed * 2654435761u + 0x9E3779B9u) {
    // Xorshift never leaves zero, so a zero state would give constant output.
    if (state_ == 0)
        state_ = 1;
}

std::vector<float> SoundSynth::Buffer(float seconds) const {
    // Rounded, so that a 1.05 s buffer holds exactly 1.05 s (46305 samples at 44.1 kHz).
    return std::vector<float>(
        static_cast<std::size_t>(std::lround(std::max(seconds, 0.0f) * static_cast<float>(rate_))),
        0.0f);
}

float SoundSynth::Noise() {
    // xorshift32: tiny, fast and the same everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the result cannot round up to 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

float SoundSynth::Range(float lo, float hi) {
    return lo + (Noise() * 0.5f + 0.5f) * (hi - lo);
}

void SoundSynth::AddTone(std::vector<float>& out, float start, float length, float f0, float f1,
                         float amplitude, float attack, float decay) {
    const auto first = static_cast<std::size_t>(std::max(start, 0.0f) * rate_);
    const auto count = static_cast<std::size_t>(length * rate_);
    float phase = 0.0f;
    const float ratio = f1 / f0;
    // Whatever runs past the end of the buffer is dropped; the buffer never grows.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate_;
        // Equal times give equal frequency ratios: 100 to 400 Hz passes 200 Hz halfway. f0 must
        // not be zero.
        const float f = f0 * std::pow(ratio, t / length);
        // Summing the phase step by step keeps the wave continuous while the frequency changes;
        // wrapping it preserves float precision in long tones.
        phase += TWO_PI * f / rate_;
        if (phase > TWO_PI)
            phase -= TWO_PI;
        out[first + i] += amplitude * Envelope(t, attack, decay) * std::sin(phase);
    }
}

void SoundSynth::AddNoise(std::vector<float>& out, float start, float length, float centreHz,
                          float q, float amplitude, float attack, float decay) {
    const auto first = static_cast<std::size_t>(std::max(start, 0.0f) * rate_);
    const auto count = static_cast<std::size_t>(length * rate_);
    // A fresh filter per call starts from silence, so no ringing carries over from an earlier
    // burst.
    BandPass filter(centreHz, q, rate_);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate_;
        out[first + i] += amplitude * Envelope(t, attack, decay) * filter(Noise());
    }
}

void SoundSynth::AddStrike(std::vector<float>& out, float start, float baseHz,
                           const std::vector<float>& ratios, float amplitude, float decay) {
    for (std::size_t k = 0; k < ratios.size(); ++k) {
        const float f = baseHz * ratios[k];
        // With decay 0.1 the first three partials get 0.1, 0.0625 and about 0.045 s. Each runs for
        // six time constants, by which point it has fallen to about 0.25%.
        const float partialDecay = decay / (1.0f + 0.6f * static_cast<float>(k));
        AddTone(out, start, partialDecay * 6.0f, f, f * 0.995f,
                amplitude / (1.0f + static_cast<float>(k)), 0.0005f, partialDecay);
    }
}

void SoundSynth::Normalize(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    // Silence stays silent instead of dividing by zero.
    if (loudest <= 0.0f)
        return;
    const float gain = peak / loudest;
    for (float& s : samples)
        s *= gain;
}

void SoundSynth::FadeEdges(std::vector<float>& samples, float seconds) const {
    // Capped at half the buffer so the two fades never overlap.
    const std::size_t n = std::min(static_cast<std::size_t>(seconds * rate_), samples.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

void SoundSynth::MakeLoop(std::vector<float>& samples, float seconds) const {
    const std::size_t n = std::min(static_cast<std::size_t>(seconds * rate_), samples.size() / 2);
    const std::size_t keep = samples.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        // At i = 0 the result is samples[keep], the sample that originally followed the new last
        // one, so the wrap continues the waveform.
        const float g = static_cast<float>(i) / static_cast<float>(n);
        // Linear crossfade: the periodic part of a loop (its engine note) adds up exactly.
        samples[i] = samples[i] * g + samples[keep + i] * (1.0f - g);
    }
    samples.resize(keep);
}

void SoundSynth::RemoveDc(std::vector<float>& samples) {
    if (samples.empty())
        return;
    // Summed in double so that long buffers do not lose small samples to rounding.
    double sum = 0.0;
    for (float s : samples)
        sum += s;
    const auto mean = static_cast<float>(sum / static_cast<double>(samples.size()));
    for (float& s : samples)
        s -= mean;
}

void SoundSynth::StartAtZeroCrossing(std::vector<float>& samples) {
    const std::size_t n = samples.size();
    std::size_t best = 0;
    float quietest = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < n; ++i) {
        // The index wraps, so the step from the last sample to the first is also considered.
        // Without a rising crossing, best stays 0 and nothing moves.
        const float before = samples[(i + n - 1) % n];
        const float at = samples[i];
        if (before < 0.0f && at >= 0.0f && at - before < quietest) {
            quietest = at - before;
            best = i;
        }
    }
    std::rotate(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(best),
                samples.end());
}

void SoundSynth::HighPass(std::vector<float>& samples, float cutoffHz) const {
    const float a = std::exp(-TWO_PI * cutoffHz / static_cast<float>(rate_));
    float previousIn = 0.0f;
    float y = 0.0f;
    for (float& s : samples) {
        // A constant input adds no difference, so y decays towards zero by the factor a.
        y = a * (y + s - previousIn);
        previousIn = s;
        s = y;
    }
}

void SoundSynth::Saturate(std::vector<float>& samples, float drive) {
    // Dividing by tanh(drive) keeps full scale at 1: with drive 2, an input of 0.5 becomes about
    // 0.79.
    const float norm = std::tanh(drive);
    for (float& s : samples)
        s = std::tanh(s * drive) / norm;
}

void SoundSynth::LowPass(std::vector<float>& samples, float cutoffHz) const {
    // The share of the remaining gap closed per sample: about 0.13 for 1000 Hz at 44100 Hz.
    const float a = 1.0f - std::exp(-TWO_PI * cutoffHz / rate_);
    float y = 0.0f;
    for (float& s : samples) {
        y += a * (s - y);
        s = y;
    }
}

}  // namespace tarnwick::content
