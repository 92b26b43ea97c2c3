#pragma once
// A song's channels into the WAV file's: a stereo song into one channel as (L+R)/2, a mono song onto both channels
// of a stereo file. Mixed here for every layer: the decoder's own mix gives a layer II song's left channel alone.
#include <cstddef>
#include <vector>

namespace ChannelMix {

// `pcm`, samples of `encoding` in `from` channels, replaced by the same in `to` channels: one onto two for any
// samples, two into one for 16-bit or float samples.
void convert(std::vector<unsigned char>* pcm, int encoding, int from, int to);
// `frames` frames of float samples in `from` channels, into `out` in `to` channels.
void convert(const float* samples, size_t frames, int from, int to, std::vector<float>* out);

}  // namespace ChannelMix
