#include "mpeg/Id3v2Edit.h"

#include "platform/core/NativePath.h"

#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <cerrno>

namespace {

TagLib::String Text(const QString& text)
{
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

}  // namespace

FileStatus Id3v2Edit::ApplyTo(const QString& path) const
{
    if (IsEmpty())
        return {};
    TagLib::MPEG::File file(NativePath::ToNative(path).constData(), false);
    if (!file.isValid())
        return FileStatus::NotMpeg();
    if (!file.hasID3v2Tag())
        return {};
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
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
    const TagLib::ID3v2::Version version = tag->header()->majorVersion() == 4 ? TagLib::ID3v2::v4 : TagLib::ID3v2::v3;
    if (file.readOnly() || !file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, version, TagLib::File::DoNotDuplicate))
        return FileStatus::SystemError(file.readOnly() ? EACCES : EIO);
    return {};
}
