#include "engine/decoding/StreamDamage.h"

#include "platform/core/MinutesSeconds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Places named in a note; more are only counted.
constexpr size_t NamedPlaces = 3;

uint32_t synchsafeSize(const unsigned char* bytes)
{
    return (uint32_t(bytes[0] & 0x7f) << 21) | (uint32_t(bytes[1] & 0x7f) << 14) | (uint32_t(bytes[2] & 0x7f) << 7)
        | uint32_t(bytes[3] & 0x7f);
}

uint32_t littleEndian32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

}  // namespace

void StreamDamage::reset(const std::string& path)
{
    path_ = path;
    places_.clear();
    expectedAt_ = -1;
    held_ = {};
}

StreamDamage::Frame StreamDamage::check(mpg123_handle* handle, int64_t sample)
{
    mpg123_frameinfo frame {};
    const off_t at = mpg123_framepos(handle);
    if (at < 0 || mpg123_info(handle, &frame) != MPG123_OK)
        return Frame::Good;
    const int64_t expected = expectedAt_;
    expectedAt_ = at + frame.framesize;
    const Kind kind {frame.layer, frame.rate, frame.mode == MPG123_M_MONO};
    const bool skipped = expected >= 0 && at > expected;
    const int64_t damaged = skipped ? at - std::clamp<int64_t>(tagsEnd(expected, at), expected, at) : 0;
    // A held frame is the song's when the frame after it follows directly and is like the frames before the
    // damage, or like the held frame itself (the stream changed its format there).
    if (damaged == 0 && (held_.size == 0 || held_.kind == kind_ || held_.kind == kind)) {
        held_ = {};
        kind_ = kind;
        lastFrameSize_ = std::max(frame.framesize, 1);
        return Frame::Good;
    }
    if (held_.size > 0)  // a false frame
        addDamage(held_.sample, held_.size, held_.rate);
    addDamage(sample, damaged, frame.rate);
    held_ = {frame.framesize, kind, sample, frame.rate};
    return Frame::Held;
}

bool StreamDamage::keepHeldAtEnd()
{
    const Held held = std::exchange(held_, {});
    if (held.size == 0)
        return false;
    if (held.kind == kind_)
        return true;
    addDamage(held.sample, held.size, held.rate);
    return false;
}

// Damage within a second of the last place is the same place.
void StreamDamage::addDamage(int64_t sample, int64_t bytes, long rate)
{
    if (bytes <= 0)
        return;
    if (places_.empty() || sample - places_.back().sample >= rate)
        places_.push_back({sample, 0, lastFrameSize_});
    places_.back().bytes += bytes;
}

// Where the tags that start at `from` end, up to `to`: ID3v1, ID3v2 and APE tags, as files joined end to end
// have between their frames.
int64_t StreamDamage::tagsEnd(int64_t from, int64_t to) const
{
    FILE* file = std::fopen(path_.c_str(), "rb");
    if (file == nullptr)
        return from;
    int64_t at = from;
    unsigned char head[32];
    while (at < to && fseeko(file, off_t(at), SEEK_SET) == 0 && std::fread(head, 1, sizeof head, file) >= 10) {
        if (std::memcmp(head, "TAG", 3) == 0)
            at += 128;
        else if (std::memcmp(head, "ID3", 3) == 0)
            at += 10 + synchsafeSize(head + 6) + ((head[5] & 0x10) ? 10 : 0);
        else if (std::memcmp(head, "APETAGEX", 8) == 0)
            at += 32 + littleEndian32(head + 12);  // the header, then the items and the footer the size counts
        else
            break;
    }
    std::fclose(file);
    return at;
}

std::string StreamDamage::text(long rate) const
{
    if (places_.empty())
        return {};
    int64_t frames = 0;
    std::string where;
    for (size_t i = 0; i < places_.size(); ++i) {
        // The frames the damaged bytes held, in frames of the size the frame before them had.
        const Place& place = places_[i];
        frames += std::max<int64_t>(1, (place.bytes + place.frameSize / 2) / place.frameSize);
        if (i < NamedPlaces)
            where += (i == 0 ? "" : i + 1 == places_.size() ? " and " : ", ") + playingTime(places_[i].sample, rate);
    }
    if (places_.size() > NamedPlaces) {
        const size_t more = places_.size() - NamedPlaces;
        where += " and " + std::to_string(more) + (more == 1 ? " more place" : " more places");
    }
    return std::to_string(frames) + (frames == 1 ? " damaged frame" : " damaged frames") + " skipped at " + where;
}

std::string playingTime(int64_t sample, long rate)
{
    return minutesSeconds(sample / std::max<long>(rate, 1));
}
