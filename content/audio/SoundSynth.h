#pragma once
#include <cstdint>
#include <vector>

namespace tarnwick::content {

// A small, deterministic sound-making kit: seeded noise, swept tones, resonant filters and
// envelopes, written into mono float buffers. Same seed, same samples on every run (the noise is
// integer arithmetic; tones and filters go through the maths library, which may differ in the last
// bit between platforms).
class SoundSynth {
public:
    explicit SoundSynth(std::uint32_t seed, int sampleRate = 44100);

    int SampleRate() const { return rate_; }
    std::vector<float> Buffer(float seconds) const;
    // Uniform in [-1, 1).
    float Noise();
    // Uniform in [lo, hi).
    float Range(float lo, float hi);

    // A sine from `f0` to `f1` Hz (exponential sweep) starting at `start` seconds, rising over
    // `attack` seconds and then dying away with time constant `decay` seconds, for `length` s.
    void AddTone(std::vector<float>& out, float start, float length, float f0, float f1,
                 float amplitude, float attack, float decay);
    // Noise through a band-pass at `centreHz` with quality `q`, shaped like AddTone.
    void AddNoise(std::vector<float>& out, float start, float length, float centreHz, float q,
                  float amplitude, float attack, float decay);
    // A struck resonant body: inharmonic partials `ratios` x `baseHz`, each dying faster the
    // higher it is.
    void AddStrike(std::vector<float>& out, float start, float baseHz,
                   const std::vector<float>& ratios, float amplitude, float decay);

    // Scales so the loudest sample is `peak`.
    static void Normalize(std::vector<float>& samples, float peak);
    // Short linear fades at both ends so a one-shot neither starts nor ends with a click.
    void FadeEdges(std::vector<float>& samples, float seconds = 0.002f) const;
    // Crossfades the last `seconds` into the start, so the buffer repeats without a seam; the
    // buffer becomes that much shorter.
    void MakeLoop(std::vector<float>& samples, float seconds) const;
    // Subtracts the mean, so a loop carries no offset (which clicks when it starts and stops)
    // and stays seamless.
    static void RemoveDc(std::vector<float>& samples);
    // Turns a seamless loop so that it begins at its quietest rising zero crossing: starting and
    // stopping it then begins and ends near silence instead of with a step.
    static void StartAtZeroCrossing(std::vector<float>& samples);
    // One-pole high-pass at `cutoffHz`, in place: takes out the offset and sub-audio swell that
    // trains of thumps build up, which only waste headroom.
    void HighPass(std::vector<float>& samples, float cutoffHz) const;
    // Soft saturation (tanh) with `drive` >= 1.
    static void Saturate(std::vector<float>& samples, float drive);
    // One-pole low-pass at `cutoffHz`, in place.
    void LowPass(std::vector<float>& samples, float cutoffHz) const;

private:
    int rate_;
    std::uint32_t state_;
};

}  // namespace tarnwick::content
