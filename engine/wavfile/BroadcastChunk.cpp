#include "engine/wavfile/BroadcastChunk.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BroadcastChunk {

namespace {

void putLittle(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// A text field of `size` bytes: cut, or padded with zeros.
void putText(std::string& out, const std::string& text, size_t size)
{
    const std::string field = text.substr(0, size);
    out += field;
    out.append(size - field.size(), '\0');
}

// A loudness value × 100 as a signed 16-bit number; 0x7FFF where not known.
void putLoudness(std::string& out, std::optional<double> value)
{
    const long hundredths = value && std::isfinite(*value) ? std::lround(*value * 100) : 0x7FFF;
    putLittle(out, uint16_t(int16_t(std::clamp<long>(hundredths, INT16_MIN, INT16_MAX))), 2);
}

}  // namespace

std::string of(const BroadcastInfo& info)
{
    std::string data;
    putText(data, info.description, 256);
    putText(data, info.originator, 32);
    putText(data, {}, 32);  // the originator's reference
    putText(data, info.originationDate, 10);
    putText(data, info.originationTime, 8);
    putLittle(data, 0, 8);  // the time reference: the file starts at its origin
    putLittle(data, 2, 2);  // version 2: with the loudness values
    data.append(64, '\0');  // no UMID
    putLoudness(data, info.loudness);
    putLoudness(data, std::nullopt);  // the loudness range
    putLoudness(data, info.truePeak);
    putLoudness(data, std::nullopt);  // the highest momentary loudness
    putLoudness(data, std::nullopt);  // the highest short-term loudness
    data.append(180, '\0');
    data += info.codingHistory;
    if (data.size() % 2 != 0)
        data += '\0';  // chunks are of an even size
    std::string chunk = "bext";
    putLittle(chunk, data.size(), 4);
    return chunk + data;
}

std::string appendTo(const std::string& path, const std::string& chunk)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return "cannot open " + path + ": " + std::strerror(errno);
    struct stat status {};
    unsigned char start[4] = {};
    std::string error;
    if (::fstat(fd, &status) != 0 || ::pread(fd, start, 4, 0) != 4) {
        error = "cannot read " + path;
    } else {
        const uint64_t end = uint64_t(status.st_size);
        const bool rf64 = std::memcmp(start, "RF64", 4) == 0;
        // The RIFF size, or RF64's in its ds64 chunk, counts all but the first 8 bytes.
        std::string size;
        putLittle(size, end + chunk.size() - 8, rf64 ? 8 : 4);
        if (!rf64 && end + chunk.size() - 8 > 0xFFFFFFFFu)
            error = path + ": no room for a bext chunk under its 32-bit size";
        else if (::pwrite(fd, chunk.data(), chunk.size(), off_t(end)) != ssize_t(chunk.size())
                 || ::pwrite(fd, size.data(), size.size(), rf64 ? 20 : 4) != ssize_t(size.size()))
            error = "cannot write " + path + ": " + std::strerror(errno);
    }
    if (::close(fd) != 0 && error.empty())
        error = "cannot write " + path + ": " + std::strerror(errno);
    return error;
}

}  // namespace BroadcastChunk
