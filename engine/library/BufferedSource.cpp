/*
 * Stores a song's samples as one byte block for each accepted keep call and gives the blocks out
 * in the same order; once dropped, it refuses further samples.
 */
#include "engine/library/BufferedSource.h"


bool BufferedSource::keep(const float* samples, size_t count, const PcmFormat& format)
{
    if (dropped_)
        return false;
    const size_t bytes = count * sizeof(float);
    if (bytes_ + bytes > MaxBytes) {
        dropped_ = true;
        blocks_ = {};
        return false;
    }
    format_ = format;
    const auto* first = reinterpret_cast<const unsigned char*>(samples);
    blocks_.emplace_back(first, first + bytes);
    bytes_ += bytes;
    return true;
}

PcmSource::Step BufferedSource::next(std::vector<unsigned char>* pcm, std::string*)
{
    pcm->clear();
    if (next_ < blocks_.size()) {
        pcm->swap(blocks_[next_]);  // given once: the memory goes as the song is written
        position_ += int64_t(pcm->size() / size_t(format_.blockAlign()));
        ++next_;
    }
    // The last block comes together with Done, not Data, so the caller must use `pcm` on that step
    // too.
    return next_ < blocks_.size() ? Step::Data : Step::Done;
}
