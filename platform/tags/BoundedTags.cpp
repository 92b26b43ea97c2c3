#include "platform/tags/BoundedTags.h"

#include "platform/tags/Id3v2Bytes.h"

#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unknownframe.h>

#include <zlib.h>

#include <algorithm>
#include <map>

namespace {

using Id3v2Bytes::bigEndian;
using Id3v2Bytes::synchsafe;

bool hasLoneSurrogate(const TagLib::String& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        const bool high = c >= 0xd800 && c <= 0xdbff, low = c >= 0xdc00 && c <= 0xdfff;
        if (low || (high && (i + 1 == text.size() || text[i + 1] < 0xdc00 || text[i + 1] > 0xdfff)))
            return true;
        i += high ? 1 : 0;
    }
    return false;
}

// Whether TagLib could not decode the text frame whole: its strings, encoded again, are shorter than the frame's
// bytes (TagLib gives a string of invalid UTF-8 as empty), or hold a lone surrogate (which no UTF-8 can hold), or
// UTF-16 ends in an odd byte.
bool undecoded(const TagLib::ID3v2::TextIdentificationFrame& frame)
{
    // As a number: a damaged frame's encoding byte may be none of the enumeration's values.
    const int encoding = int(frame.textEncoding());
    if (encoding == TagLib::String::Latin1)
        return false;
    const bool utf8 = encoding == TagLib::String::UTF8;
    const size_t ending = utf8 ? 1 : 2;
    if (!utf8 && (frame.size() - 1) % 2 != 0)
        return true;
    const TagLib::StringList strings = frame.fieldList();
    size_t encoded = 1 + (strings.isEmpty() ? 0 : ending * (strings.size() - 1));
    for (const TagLib::String& text : strings) {
        if (hasLoneSurrogate(text))
            return true;
        const bool byteOrderMark = encoding == int(TagLib::String::UTF16) && !text.isEmpty();
        encoded += utf8 ? text.to8Bit(true).size() : 2 * text.size() + (byteOrderMark ? 2 : 0);
    }
    return frame.size() > encoded + ending;
}

bool isChapterFrame(const std::string& id)
{
    return id == "CHAP" || id == "CTOC";
}

// Why a compressed frame's data (its size unpacked, then the zlib stream) is not read, or empty.
std::string compressedProblem(const std::string& id, const unsigned char* data, size_t size, unsigned version)
{
    const std::string frame = "the compressed " + id + " frame";
    if (size < 4)
        return frame + " is cut short";
    // The claimed size is cheap to test but may be untrue, so the stream itself is measured next.
    // Version 2.4 writes the size synchsafe, earlier ones as a plain number.
    if ((version >= 4 ? synchsafe(data) : bigEndian(data)) > BoundedTags::TextLimit)
        return frame + " claims more than 64 KiB";
    if (!unpacksWithin(reinterpret_cast<const char*>(data + 4), size - 4, BoundedTags::TextLimit))
        return frame + " unpacks to more than 64 KiB";
    return {};
}

// Why the frames inside a chapter frame's `body` are not read, or empty: TagLib builds them one inside the other
// without end, and expands them without bound.
std::string chapterProblem(const std::string& id, const TagLib::ByteVector& body, unsigned version)
{
    // Steps over the fields that come before the embedded frames, then walks from frame header to
    // frame header without building anything.
    const auto* bytes = reinterpret_cast<const unsigned char*>(body.data());
    const size_t size = body.size();
    size_t at = 0;
    const auto skipText = [&] {
        while (at < size && bytes[at] != 0)
            ++at;
        // Moves behind the zero byte; in text without one, `at` ends beyond the body, so it must
        // be compared with `size` before each access.
        ++at;
    };
    skipText();  // the element's name
    if (id == "CHAP") {
        at += 16;  // start and end times and offsets
    } else {
        at += 1;  // flags
        const unsigned entries = at < size ? bytes[at] : 0;
        ++at;
        for (unsigned i = 0; i < entries && at < size; ++i)
            skipText();
    }
    // Ends at padding, which starts with a zero byte, or when no full 10-byte frame header is
    // left.
    while (at + 10 <= size && bytes[at] != 0) {
        const std::string inner(reinterpret_cast<const char*>(bytes + at), 4);
        const uint32_t frameSize = version >= 4 ? synchsafe(bytes + at + 4) : bigEndian(bytes + at + 4);
        const bool compressed = version >= 4 ? (bytes[at + 9] & 0x08) != 0 : (bytes[at + 9] & 0x80) != 0;
        if (isChapterFrame(inner))
            return "chapter frames nested in chapter frames";
        // A frame may claim more than the body holds; the loop condition keeps this subtraction
        // from going below zero.
        const size_t dataSize = std::min<size_t>(frameSize, size - at - 10);
        if (compressed)
            if (std::string problem = compressedProblem(inner, bytes + at + 10, dataSize, version); !problem.empty())
                return problem + " (in a chapter frame)";
        at += 10 + size_t(frameSize);
    }
    return {};
}

}  // namespace

// Counts the unpacked bytes and throws them away, so memory use stays at one chunk whatever the
// stream expands to. A damaged or cut stream is judged by what came out before it stopped.
bool unpacksWithin(const char* bytes, size_t size, size_t limit)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
    stream.avail_in = uInt(std::min<size_t>(size, UINT32_MAX));
    unsigned char chunk[16 * 1024];
    size_t unpacked = 0;
    int code = Z_OK;
    // With a limit of 65536, four full chunks of 16384 still pass and go round again; one byte
    // more ends the loop and gives false.
    while (code == Z_OK && unpacked <= limit) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        code = inflate(&stream, Z_NO_FLUSH);
        unpacked += sizeof chunk - stream.avail_out;
        if (code == Z_BUF_ERROR || (code == Z_OK && stream.avail_in == 0 && stream.avail_out != 0))
            break;  // all of the input is used
    }
    inflateEnd(&stream);
    return unpacked <= limit;
}

std::optional<std::string> BoundedTags::text(const TagLib::String& text)
{
    std::string utf8 = text.stripWhiteSpace().to8Bit(true);
    // The limit applies to the stripped UTF-8 bytes, not to characters; nullopt means too long,
    // while an empty text comes back as an empty string.
    if (utf8.size() > TextLimit)
        return std::nullopt;
    return utf8;
}

// TagLib asks this for each frame before building it; false makes it keep the frame as an
// UnknownFrame, which inspect looks for later.
bool BoundedTags::GuardedFactory::updateFrame(BoundedTagsDetail::FrameHeader header) const
{
    const TagLib::ByteVector id = header->frameID();
    if (header->compression()) {
        // Read without its flags, the frame keeps its packed bytes as they are (TagLib expands a compressed
        // frame even when it keeps it unknown).
        TagLib::ByteVector bytes = header->render();
        // The last two bytes of the frame header are its flags.
        bytes[bytes.size() - 2] = 0;
        bytes[bytes.size() - 1] = 0;
        header->setData(bytes, header->version());
        // The overridden method is const, yet the id must be noted: with its flags cleared, the
        // frame no longer shows that it was compressed.
        const_cast<GuardedFactory*>(this)->compressed.emplace_back(id.data(), id.size());
        return false;
    }
    if (isChapterFrame(std::string(id.data(), id.size())))
        return false;
    return FrameFactory::updateFrame(header);
}

BoundedTags::BoundedTags(const std::string& path)
{
    file_ = std::make_unique<TagLib::MPEG::File>(path.c_str(), &factory_, false);
    inspect();
    recoverText(path);
}

const TextRecovery::Recovered* BoundedTags::recovered(const std::string& frameId) const
{
    const auto found = recovered_.find(frameId);
    return found == recovered_.end() ? nullptr : &found->second;
}

// Only where TagLib's reading shows that a text frame was not decoded are the frames' bytes read again.
void BoundedTags::recoverText(const std::string& path)
{
    if (!file_->isValid() || !file_->hasID3v2Tag())
        return;
    std::set<std::string> ids;
    for (const TagLib::ID3v2::Frame* frame : file_->ID3v2Tag()->frameList()) {
        const auto* text = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frame);
        if (text != nullptr && frame->frameID() != "TXXX" && undecoded(*text))
            ids.emplace(frame->frameID().data(), frame->frameID().size());
    }
    if (!ids.empty())
        recovered_ = TextRecovery::read(path, ids);
}

BoundedTags::~BoundedTags() = default;

// The chapter frames and compressed frames of the guarded reading: none to fear, and the file is opened again
// as TagLib opens it, with them.
void BoundedTags::inspect()
{
    if (!file_->isValid() || !file_->hasID3v2Tag())
        return;
    TagLib::ID3v2::Tag* tag = file_->ID3v2Tag();
    const unsigned version = tag->header()->majorVersion();
    // Only ids were noted, so a count for each id tells how many unknown frames to treat as
    // compressed; each one met uses up one.
    std::map<std::string, int> compressed;
    for (const std::string& id : factory_.compressed)
        ++compressed[id];
    // Tells whether anything was held back, as otherwise a second reading would bring nothing new.
    bool guarded = !factory_.compressed.empty();
    for (const TagLib::ID3v2::Frame* frame : tag->frameList()) {
        const auto* unknown = dynamic_cast<const TagLib::ID3v2::UnknownFrame*>(frame);
        if (unknown == nullptr)
            continue;
        const std::string id(frame->frameID().data(), frame->frameID().size());
        const TagLib::ByteVector data = unknown->data();
        std::string problem;
        if (int& count = compressed[id]; count > 0) {
            --count;
            problem = compressedProblem(id, reinterpret_cast<const unsigned char*>(data.data()), data.size(), version);
        } else if (isChapterFrame(id)) {
            guarded = true;
            problem = chapterProblem(id, data, version);
        }
        if (!problem.empty())
            leftOut_.push_back(problem);
    }
    // One problem keeps the whole file in its first reading, so the held-back frames without a
    // problem stay raw too. The new file replaces the one that owns `tag` and its frames, so
    // neither may be used after this.
    if (guarded && leftOut_.empty())
        file_ = std::make_unique<TagLib::MPEG::File>(file_->name(), false);
}
