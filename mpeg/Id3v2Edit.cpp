#include "mpeg/Id3v2Edit.h"

#include "platform/core/NativePath.h"
#include "platform/tags/BoundedTags.h"

#include <taglib/commentsframe.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>

#include <cerrno>

namespace {

TagLib::String Text(const QString& text)
{
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

// A text frame whose encoding byte names no encoding holds no readable text, and new text set into it would be
// written in that encoding too: it is given the tag's own Unicode encoding.
void MendEncodings(TagLib::ID3v2::Tag* tag, TagLib::String::Type unicode)
{
    for (TagLib::ID3v2::Frame* frame : tag->frameList()) {
        if (auto* text = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frame); text != nullptr && text->textEncoding() > TagLib::String::UTF8)
            text->setTextEncoding(unicode);
        else if (auto* comment = dynamic_cast<TagLib::ID3v2::CommentsFrame*>(frame); comment != nullptr && comment->textEncoding() > TagLib::String::UTF8)
            comment->setTextEncoding(unicode);
    }
}

}  // namespace

FileStatus Id3v2Edit::ApplyTo(const QString& path) const
{
    if (IsEmpty())
        return {};
    BoundedTags bounded(NativePath::ToNative(path).toStdString());
    TagLib::MPEG::File& file = bounded.File();
    if (!file.isValid())
        return FileStatus::NotMpeg();
    if (!file.hasID3v2Tag())
        return {};
    if (!bounded.LeftOut().empty())
        return FileStatus::TagKept(QString::fromStdString(bounded.LeftOut().front()));
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    const TagLib::ID3v2::Version version = tag->header()->majorVersion() == 4 ? TagLib::ID3v2::v4 : TagLib::ID3v2::v3;
    MendEncodings(tag, version == TagLib::ID3v2::v4 ? TagLib::String::UTF8 : TagLib::String::UTF16);
    if (title)
        tag->setTitle(Text(*title));
    if (artist)
        tag->setArtist(Text(*artist));
    if (album)
        tag->setAlbum(Text(*album));
    if (comment)
        tag->setComment(Text(*comment));
    if (genre)
        tag->setGenre(Text(*genre));
    if (year)
        tag->setYear(*year);
    if (file.readOnly() || !file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, version, TagLib::File::DoNotDuplicate))
        return FileStatus::SystemError(file.readOnly() ? EACCES : EIO);
    return {};
}
