#pragma once
// An MP3 file's tags opened with TagLib so that no tag can exhaust the stack, the memory or the time of the
// program that reads it. TagLib builds chapter frames (CHAP, CTOC) from the frames they hold, one inside the
// other as deep as a file nests them, and expands compressed frames to whatever size they unpack to. The file is
// first opened with neither built nor expanded; its chapter frames and compressed frames are then looked at
// here: where none nests chapter frames and none unpacks past the text limit, the file is opened again as TagLib
// opens it, else the tags are read without those frames, and what was left out is told. Text frames that TagLib
// could not decode whole are read again from their bytes, keeping what is valid (TextRecovery).
#include "platform/tags/TextRecovery.h"

#include <taglib/id3v2framefactory.h>
#include <taglib/mpegfile.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace BoundedTagsDetail {

// TagLib's frame-header type is protected inside its frame class, yet it is what a factory's updateFrame takes: its
// name comes from updateFrame's own signature.
template <typename Member>
struct Parameter;
template <typename Class, typename Argument>
struct Parameter<bool (Class::*)(Argument) const> {
    using Type = Argument;
};
struct ExposedFactory : TagLib::ID3v2::FrameFactory {
    using FrameFactory::updateFrame;
};
using FrameHeader = Parameter<decltype(&ExposedFactory::updateFrame)>::Type;

}  // namespace BoundedTagsDetail

class BoundedTags {
public:
    // The most bytes one frame's text may have, expanded or not: more is left out.
    static constexpr uint32_t TextLimit = 64 * 1024;
    // A field's text as UTF-8 without the blanks around it; none when it is longer than TextLimit.
    static std::optional<std::string> text(const TagLib::String& text);

    // Opens the file at `path` (read and write where it may be written).
    explicit BoundedTags(const std::string& path);
    BoundedTags(const BoundedTags&) = delete;
    BoundedTags& operator=(const BoundedTags&) = delete;
    ~BoundedTags();

    TagLib::MPEG::File& file() { return *file_; }
    // Frames of the ID3v2 tag that were not read, with why ("chapter frames nested in chapter frames"); the
    // tag must then not be written back, as TagLib would drop those frames.
    const std::vector<std::string>& leftOut() const { return leftOut_; }
    // The text that decodes of the ID3v2 text frame `frameId` ("TIT2") where its bytes are not all valid text
    // (TagLib then gives it as empty); null where they are, or where the tag has no such frame.
    const TextRecovery::Recovered* recovered(const std::string& frameId) const;

private:
    // Builds no chapter frame and expands no compressed frame; names the compressed ones in tag order.
    class GuardedFactory : public TagLib::ID3v2::FrameFactory {
    public:
        std::vector<std::string> compressed;

    protected:
        bool updateFrame(BoundedTagsDetail::FrameHeader header) const override;
    };

    void inspect();
    void recoverText(const std::string& path);

    GuardedFactory factory_;
    std::unique_ptr<TagLib::MPEG::File> file_;
    std::vector<std::string> leftOut_;
    std::map<std::string, TextRecovery::Recovered> recovered_;
};

// Whether the zlib stream `bytes` unpacks to at most `limit` bytes; it is unpacked no further than that.
bool unpacksWithin(const char* bytes, size_t size, size_t limit);
