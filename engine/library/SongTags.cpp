/*
 * Carries a song's tags from an MPEG file to a WAV file through TagLib. Read fills a SongTags from
 * the source; WriteInto stores the fields twice, in the WAV file's RIFF INFO list and in its ID3v2
 * tag. Text is UTF-8 on the std::string side in both directions, and 0 stands for no year or
 * track.
 */
#include "engine/library/SongTags.h"

#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mpegfile.h>
#include <taglib/tstring.h>
#include <taglib/wavfile.h>

namespace {

std::string Utf8(const TagLib::String& text)
{
    return text.stripWhiteSpace().to8Bit(true);
}

TagLib::String Text(const std::string& utf8)
{
    return TagLib::String(utf8, TagLib::String::UTF8);
}

TagLib::String Number(unsigned number)
{
    // INFO fields are text: 7 becomes "7", while 0 gives an empty string, for which setFieldText
    // removes the field instead of storing "0".
    return number == 0 ? TagLib::String() : TagLib::String::number(int(number));
}

}  // namespace

bool SongTags::IsEmpty() const
{
    return title.empty() && artist.empty() && album.empty() && comment.empty() && genre.empty() && year == 0
        && track == 0;
}

SongTags SongTags::Read(const std::string& path)
{
    SongTags tags;
    TagLib::MPEG::File file(path.c_str(), false);
    // A file TagLib finds invalid gives the same empty result as one without tags.
    if (!file.isValid())
        return tags;
    const TagLib::Tag* tag = file.tag();  // ID3v2, then APE, then ID3v1, field by field
    tags.title = Utf8(tag->title());
    tags.artist = Utf8(tag->artist());
    tags.album = Utf8(tag->album());
    tags.comment = Utf8(tag->comment());
    tags.genre = Utf8(tag->genre());
    tags.year = tag->year();
    tags.track = tag->track();
    return tags;
}

std::string SongTags::WriteInto(const std::string& path) const
{
    TagLib::RIFF::WAV::File file(path.c_str(), false);
    if (!file.isValid())
        return "TagLib cannot read it as a WAV file";
    // Both tag objects belong to `file`, so the pointers last only as long as it does; the setters
    // change memory, and save writes to the disk.
    TagLib::RIFF::Info::Tag* info = file.InfoTag();
    info->setFieldText("INAM", Text(title));
    info->setFieldText("IART", Text(artist));
    info->setFieldText("IPRD", Text(album));
    info->setFieldText("ICRD", Number(year));
    info->setFieldText("ICMT", Text(comment));
    info->setFieldText("ITRK", Number(track));
    info->setFieldText("IGNR", Text(genre));
    TagLib::ID3v2::Tag* id3 = file.ID3v2Tag();
    id3->setTitle(Text(title));
    id3->setArtist(Text(artist));
    id3->setAlbum(Text(album));
    id3->setYear(year);
    id3->setComment(Text(comment));
    id3->setTrack(track);
    id3->setGenre(Text(genre));
    // ID3v2.3: the version most players read in WAV files.
    if (!file.save(TagLib::RIFF::WAV::File::AllTags, TagLib::File::StripOthers, TagLib::ID3v2::v3))
        return "TagLib cannot save it";
    return {};
}
