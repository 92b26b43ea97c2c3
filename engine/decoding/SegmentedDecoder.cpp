#include "engine/decoding/SegmentedDecoder.h"

#include "engine/decoding/StreamDamage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

// Odd segments the helper may hold ahead of the writer.
constexpr size_t ReadyLimit = 2;
// Layer II frames decoded and dropped before a segment, beyond the seek's own.
constexpr int64_t Layer2Lead = 8;

// The loudest of the samples in `bytes`, as a share of full scale.
double peak(const unsigned char* bytes, size_t size, int encoding)
{
    double peak = 0;
    if (encoding == MPG123_ENC_FLOAT_32) {
        for (size_t at = 0; at + 4 <= size; at += 4) {
            float sample;
            std::memcpy(&sample, bytes + at, 4);
            peak = std::max(peak, double(std::fabs(sample)));
        }
    } else if (encoding == MPG123_ENC_SIGNED_24) {
        for (size_t at = 0; at + 3 <= size; at += 3) {
            const int32_t sample = int32_t(uint32_t(bytes[at]) << 8 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 24) >> 8;
            peak = std::max(peak, std::abs(sample) / 8388608.0);
        }
    } else {
        for (size_t at = 0; at + 2 <= size; at += 2) {
            const int16_t sample = int16_t(uint16_t(bytes[at]) | uint16_t(bytes[at + 1]) << 8);
            peak = std::max(peak, std::abs(int(sample)) / 32768.0);
        }
    }
    return peak;
}

}  // namespace

bool SegmentedDecoder::brokenFrame(const unsigned char* audio, size_t bytes, double* endLevel) const
{
    // Sound just before a cut, above what a tail fading through the filter bank rounds down from (-48 dBFS).
    constexpr double CutLevel = 1.0 / 256;
    constexpr size_t LookBack = 32;  // sample frames
    const size_t block = size_t(format_.blockAlign());
    size_t zeros = bytes;  // where the trailing run of zero bytes starts
    while (zeros > 0 && audio[zeros - 1] == 0)
        --zeros;
    zeros = (zeros + block - 1) / block * block;
    const size_t before = std::min(zeros, LookBack * block);
    const double level = zeros == 0 ? *endLevel : peak(audio + zeros - before, before, format_.encoding);
    const bool broken = bytes >= 2 * block && zeros <= bytes / 2 && level >= CutLevel;
    const size_t end = std::min(bytes, LookBack * block);
    if (bytes >= block)
        *endLevel = zeros == bytes ? peak(audio + bytes - end, end, format_.encoding) : 0;
    return broken;
}

SegmentedDecoder::~SegmentedDecoder()
{
    close();
}

void SegmentedDecoder::close()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
    for (mpg123_handle** handle : {&own_, &helper_}) {
        if (*handle != nullptr) {
            mpg123_close(*handle);
            mpg123_delete(*handle);
            *handle = nullptr;
        }
    }
}

bool SegmentedDecoder::start(const std::string& path, const DecodedLayout& layout, int64_t frames)
{
    if (frames < 2 * SegmentFrames)
        return false;
    std::string error;
    own_ = Decoder::newHandle(path, layout, &error);
    if (own_ == nullptr || mpg123_getformat(own_, &format_.rate, &format_.channels, &format_.encoding) != MPG123_OK) {
        close();
        return false;
    }
    mpg123_frameinfo info {};
    mpg123_info(own_, &info);
    const bool layer2 = info.layer == 2;
    const bool exact = (info.version == MPG123_1_0 && info.layer == 3) || layer2;
    freshHandles_ = layer2;
    lead_ = layer2 ? Layer2Lead : 0;
    helper_ = exact ? Decoder::newHandle(path, layout, &error) : nullptr;
    if (helper_ == nullptr) {
        close();
        return false;
    }
    segments_ = (frames + SegmentFrames - 1) / SegmentFrames;
    path_ = path;
    layout_ = layout;
    stop_ = false;
    try {
        thread_ = std::thread(&SegmentedDecoder::help, this);
    } catch (const std::exception&) {
        close();
        return false;
    }
    return true;
}

// The samples of frames [index * SegmentFrames, (index + 1) * SegmentFrames); a segment after the first starts
// with a seek to its first frame. The frame that ends a segment is decoded and dropped.
std::string SegmentedDecoder::decode(mpg123_handle* handle, int64_t index, std::vector<unsigned char>* pcm) const
{
    pcm->clear();
    const int64_t first = index * SegmentFrames;
    // The last segment runs to the end of the stream, whatever the count of frames said.
    const int64_t end = index + 1 < segments_ ? first + SegmentFrames : INT64_MAX;
    if (index > 0 && mpg123_seek_frame(handle, off_t(first - lead_), SEEK_SET) < 0)
        return mpg123_strerror(handle);
    StreamDamage damage;
    damage.reset(path_);
    double endLevel = 0;
    for (;;) {
        off_t number = 0;
        unsigned char* audio = nullptr;
        size_t bytes = 0;
        const int code = mpg123_decode_frame(handle, &number, &audio, &bytes);
        if (code == MPG123_NEW_FORMAT) {
            // Segments hold the first frame's format only; a stream that changes it is left to the one decoder.
            PcmFormat format;
            mpg123_getformat(handle, &format.rate, &format.channels, &format.encoding);
            if (format != format_)
                return "the stream changes its format";
            continue;
        }
        if (code == MPG123_DONE)
            return {};
        if (code != MPG123_OK)
            return mpg123_strerror(handle);
        // Damage is left to the one decoder too: segments past it need not join as a decode from the start does.
        if (damage.check(handle, 0) != StreamDamage::Frame::Good || brokenFrame(audio, bytes, &endLevel))
            return "damaged bytes in the stream";
        if (number >= end)
            return {};
        if (number >= first)
            pcm->insert(pcm->end(), audio, audio + bytes);
    }
}

// The handle for segment `index`: a layer II decoder carries state from one segment into the next across a
// seek, so each of its segments after the first two gets a handle of its own.
mpg123_handle* SegmentedDecoder::renewed(mpg123_handle** handle, int64_t index)
{
    if (!freshHandles_ || index < 2)
        return *handle;
    std::string error;
    if (mpg123_handle* fresh = Decoder::newHandle(path_, layout_, &error)) {
        mpg123_close(*handle);
        mpg123_delete(*handle);
        *handle = fresh;
    }
    return *handle;
}

void SegmentedDecoder::help()
{
    for (int64_t index = 1; index < segments_; index += 2) {
        Segment segment;
        segment.index = index;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stop_ || ready_.size() < ReadyLimit; });
            if (stop_)
                return;
        }
        segment.error = decode(renewed(&helper_, index), index, &segment.pcm);
        const bool failed = !segment.error.empty();
        {
            std::lock_guard lock(mutex_);
            ready_.push_back(std::move(segment));
        }
        changed_.notify_all();
        if (failed)
            return;
    }
}

PcmSource::Step SegmentedDecoder::next(std::vector<unsigned char>* pcm, std::string* reason)
{
    pcm->clear();
    if (next_ >= segments_)
        return Step::Done;
    const int64_t index = next_++;
    std::string error;
    if (index % 2 == 0) {
        error = decode(renewed(&own_, index), index, pcm);
    } else {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !ready_.empty(); });
        Segment segment = std::move(ready_.front());
        ready_.pop_front();
        lock.unlock();
        changed_.notify_all();
        pcm->swap(segment.pcm);
        error = segment.error;
    }
    if (!error.empty()) {
        *reason = "cannot decode " + path_ + ": " + error;
        return Step::Error;
    }
    position_ += int64_t(pcm->size()) / format_.blockAlign();
    return Step::Data;
}
