#pragma once
// A song's samples at another rate, by libsoxr's very-high-quality recipe: 32-bit float frames in and out (the
// Quantizer makes 16-bit samples of them). The filter's delay is taken care of: the output starts with the song's
// first sample and, once the last input is given, ends with its last.
#include <soxr.h>

#include <string>
#include <vector>

class Resampler {
public:
    Resampler() = default;
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;
    ~Resampler();

    // Empty on success, else the reason.
    std::string start(long fromRate, long toRate, int channels);
    void stop();
    bool isActive() const { return soxr_ != nullptr; }
    // Ready for the song from its start again.
    void restart();

    // Replaces the float frames in `pcm` with the frames they give at the new rate; `last`: the song ends with
    // them, and the rest of the filter's output follows.
    std::string convert(std::vector<unsigned char>* pcm, bool last);

private:
    std::string run(const void* input, size_t frames);

    soxr_t soxr_ = nullptr;
    int channels_ = 0;
    double ratio_ = 1;
    std::vector<unsigned char> out_;
};
