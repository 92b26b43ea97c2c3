#include "platform/tags/TextRecovery.h"

#include "platform/tags/BoundedTags.h"
#include "platform/tags/Id3v2Bytes.h"

#include <fstream>
#include <vector>

namespace TextRecovery {

namespace {

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

// A text frame's strings (after its encoding byte), each decoded; the strings are ended by a zero in the
// encoding's width.
Recovered decodeFrame(const unsigned char* data, size_t size, bool* damaged)
{
    Recovered recovered;
    const unsigned encoding = data[0];
    const bool wide = encoding == 1 || encoding == 2;
    recovered.encoding = wide ? "UTF-16" : "UTF-8";
    const size_t width = wide ? 2 : 1;
    size_t at = 1;
    bool bigEndian = encoding == 2;
    while (at < size) {
        size_t end = at;
        while (end + width <= size && !(data[end] == 0 && (width == 1 || data[end + 1] == 0)))
            end += width;
        if (end + width > size)
            end = size;  // the last string, unterminated (an odd byte of UTF-16 stays with it)
        std::string part = wide ? fromUtf16(data + at, end - at, bigEndian, damaged)
                                : fromUtf8(data + at, end - at, damaged);
        if (!part.empty())
            recovered.text += (recovered.text.empty() ? "" : " ") + part;
        at = end + width;
    }
    return recovered;
}

}  // namespace

std::string fromUtf8(const unsigned char* bytes, size_t size, bool* damaged)
{
    std::string out;
    size_t at = 0;
    while (at < size) {
        const unsigned char lead = bytes[at];
        size_t length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            c = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            c = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            c = lead & 0x07;
        }
        bool valid = length > 0 && at + length <= size;
        for (size_t i = 1; valid && i < length; ++i) {
            valid = (bytes[at + i] & 0xc0) == 0x80;
            c = (c << 6) | (bytes[at + i] & 0x3f);
        }
        // No overlong form of three or four bytes, no surrogate, nothing past U+10FFFF.
        valid = valid && !(length == 3 && c < 0x800) && !(length == 4 && (c < 0x10000 || c > 0x10ffff))
            && !(c >= 0xd800 && c <= 0xdfff);
        if (valid) {
            out.append(reinterpret_cast<const char*>(bytes + at), length);
            at += length;
        } else {
            *damaged = true;
            ++at;
        }
    }
    return out;
}

std::string fromUtf16(const unsigned char* bytes, size_t size, bool bigEndian, bool* damaged)
{
    if (size >= 2 && ((bytes[0] == 0xff && bytes[1] == 0xfe) || (bytes[0] == 0xfe && bytes[1] == 0xff))) {
        bigEndian = bytes[0] == 0xfe;
        bytes += 2;
        size -= 2;
    }
    const auto unit = [&](size_t at) {
        return bigEndian ? char16_t((bytes[at] << 8) | bytes[at + 1]) : char16_t((bytes[at + 1] << 8) | bytes[at]);
    };
    std::string out;
    size_t at = 0;
    for (; at + 2 <= size; at += 2) {
        const char16_t c = unit(at);
        if (c >= 0xd800 && c <= 0xdbff && at + 4 <= size && unit(at + 2) >= 0xdc00 && unit(at + 2) <= 0xdfff) {
            appendUtf8(out, 0x10000 + ((char32_t(c) - 0xd800) << 10) + (unit(at + 2) - 0xdc00));
            at += 2;
        } else if (c >= 0xd800 && c <= 0xdfff) {
            *damaged = true;
        } else {
            appendUtf8(out, c);
        }
    }
    if (at < size)
        *damaged = true;
    return out;
}

std::map<std::string, Recovered> read(const std::string& path, const std::set<std::string>& ids)
{
    std::map<std::string, Recovered> found;
    std::ifstream file(path, std::ios::binary);
    unsigned char header[10];
    if (!file.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != 'I' || header[1] != 'D'
        || header[2] != '3')
        return found;
    const unsigned version = header[3];
    const bool unsynchronised = (header[5] & 0x80) != 0;
    if ((version != 3 && version != 4) || (version == 3 && unsynchronised))
        return found;  // 2.2 names its frames otherwise; a whole 2.3 tag unsynchronised is left to TagLib
    const uint64_t end = 10 + uint64_t(Id3v2Bytes::synchsafe(header + 6));
    uint64_t at = 10;
    if (header[5] & 0x40) {  // the extended header: its size counts itself in 2.4, not in 2.3
        unsigned char size[4];
        if (!file.read(reinterpret_cast<char*>(size), 4))
            return found;
        at += version == 4 ? Id3v2Bytes::synchsafe(size) : 4 + uint64_t(Id3v2Bytes::bigEndian(size));
    }
    std::vector<unsigned char> data;
    while (at + 10 <= end && found.size() < ids.size()) {
        unsigned char frame[10];
        if (!file.seekg(std::streamoff(at)) || !file.read(reinterpret_cast<char*>(frame), sizeof frame) || frame[0] == 0)
            break;  // the padding
        const std::string id(reinterpret_cast<const char*>(frame), 4);
        const uint64_t size = version == 4 ? Id3v2Bytes::synchsafe(frame + 4) : Id3v2Bytes::bigEndian(frame + 4);
        // Grouped, compressed, encrypted, unsynchronised or with a length of its own: not plain bytes.
        const bool plain = version == 4 ? (frame[9] & 0x4f) == 0 : (frame[9] & 0xe0) == 0;
        if (ids.count(id) != 0 && plain && size >= 2 && size <= BoundedTags::TextLimit && at + 10 + size <= end) {
            data.resize(size);
            if (!file.read(reinterpret_cast<char*>(data.data()), std::streamsize(size)))
                break;
            bool damaged = false;
            if (data[0] >= 1 && data[0] <= 3) {  // Latin-1 (0) has no invalid bytes
                Recovered recovered = decodeFrame(data.data(), data.size(), &damaged);
                if (damaged)
                    found.emplace(id, std::move(recovered));
            }
        }
        at += 10 + size;
    }
    return found;
}

}  // namespace TextRecovery
