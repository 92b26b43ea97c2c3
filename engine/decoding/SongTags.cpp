#include "engine/decoding/SongTags.h"

#include "platform/tags/BoundedTags.h"

#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/tpropertymap.h>
#include <taglib/tstring.h>
#include <taglib/wavfile.h>

namespace {

// The field's text, or nothing (and a note) when it is longer than a text may be.
std::string field(const TagLib::String& text, const char* name, std::vector<std::string>* leftOut)
{
    if (std::optional<std::string> utf8 = BoundedTags::text(text))
        return *utf8;
    // The caller gets an empty string, the same as for a missing field; only the note tells the
    // two apart.
    leftOut->push_back(std::string("the ") + name + " (longer than 64 KiB)");
    return {};
}

TagLib::String text(const std::string& utf8)
{
    // TagLib takes a std::string as Latin-1 unless told otherwise, which would turn each non-ASCII
    // letter into several wrong ones.
    return TagLib::String(utf8, TagLib::String::UTF8);
}

TagLib::String number(unsigned number)
{
    // TagLib removes an INFO field that is set to an empty text, so an unknown year or track
    // leaves no "0" in the file.
    return number == 0 ? TagLib::String() : TagLib::String::number(int(number));
}

}  // namespace

bool SongTags::isEmpty() const
{
    // Only the fields that writeInto writes count: a song with nothing but a disc number or
    // ReplayGain values is empty here.
    return title.empty() && artist.empty() && album.empty() && comment.empty() && genre.empty() && year == 0
        && track == 0;
}

SongTags SongTags::read(const std::string& path)
{
    SongTags tags;
    BoundedTags bounded(path);
    TagLib::MPEG::File& file = bounded.file();
    if (!file.isValid())
        return tags;
    tags.leftOut = bounded.leftOut();
    // A text frame that is not all valid text keeps what decodes (TagLib would give nothing, or the ID3v1 tag's
    // field), and says so.
    const auto recoveredOr = [&](const char* frameId, const char* name, const auto& read) {
        if (const TextRecovery::Recovered* recovered = bounded.recovered(frameId)) {
            tags.leftOut.push_back(std::string("part of the ") + name + " (bytes that are not " + recovered->encoding + ")");
            return BoundedTags::text(TagLib::String(recovered->text, TagLib::String::UTF8)).value_or(std::string());
        }
        return read();
    };
    const TagLib::Tag* tag = file.tag();  // ID3v2, then APE, then ID3v1, field by field
    tags.title = recoveredOr("TIT2", "title", [&] { return field(tag->title(), "title", &tags.leftOut); });
    tags.artist = recoveredOr("TPE1", "artist", [&] { return field(tag->artist(), "artist", &tags.leftOut); });
    tags.album = recoveredOr("TALB", "album", [&] { return field(tag->album(), "album", &tags.leftOut); });
    tags.comment = field(tag->comment(), "comment", &tags.leftOut);
    tags.genre = recoveredOr("TCON", "genre", [&] { return field(tag->genre(), "genre", &tags.leftOut); });
    tags.year = tag->year();
    tags.track = tag->track();
    const TagLib::PropertyMap properties = file.properties();
    const auto first = [&](const char* key) {
        const TagLib::StringList values = properties[key];
        return values.isEmpty() ? std::string() : field(values.front(), key, &tags.leftOut);
    };
    tags.albumArtist = recoveredOr("TPE2", "album artist", [&] { return first("ALBUMARTIST"); });
    tags.disc = recoveredOr("TPOS", "disc", [&] { return first("DISCNUMBER"); });
    tags.replayGainTrackGain = first("REPLAYGAIN_TRACK_GAIN");
    tags.replayGainTrackPeak = first("REPLAYGAIN_TRACK_PEAK");
    tags.replayGainAlbumGain = first("REPLAYGAIN_ALBUM_GAIN");
    tags.replayGainAlbumPeak = first("REPLAYGAIN_ALBUM_PEAK");
    return tags;
}

uint64_t SongTags::writtenBytes() const
{
    // Each field twice (UTF-16 in the ID3v2 chunk, UTF-8 in the INFO chunk), with the frames', the chunks' and
    // the tag's own headers, pad bytes and ID3v2 padding.
    const uint64_t texts = title.size() + artist.size() + album.size() + comment.size() + genre.size() + 16;
    constexpr uint64_t Headers = 4096;
    // An ASCII letter takes two bytes in UTF-16 and one in UTF-8, and longer UTF-8 sequences need
    // no more than three for each of their bytes. A song with only a title of 100 ASCII letters
    // gives (100 + 16) * 3 + 4096 = 4444.
    return texts * 3 + Headers;
}

std::string SongTags::writeInto(const std::string& path) const
{
    // The false skips the audio properties, which writing tags does not need.
    TagLib::RIFF::WAV::File file(path.c_str(), false);
    if (!file.isValid())
        return "TagLib cannot read it as a WAV file";
    // Both tag objects belong to `file`: they are not deleted here and must not outlive it.
    TagLib::RIFF::Info::Tag* info = file.InfoTag();
    info->setFieldText("INAM", text(title));
    info->setFieldText("IART", text(artist));
    info->setFieldText("IPRD", text(album));
    info->setFieldText("ICRD", number(year));
    info->setFieldText("ICMT", text(comment));
    info->setFieldText("ITRK", number(track));
    info->setFieldText("IGNR", text(genre));
    TagLib::ID3v2::Tag* id3 = file.ID3v2Tag();
    id3->setTitle(text(title));
    id3->setArtist(text(artist));
    id3->setAlbum(text(album));
    // Zero goes in as it is, here and for the track: TagLib clears the frame then.
    id3->setYear(year);
    id3->setComment(text(comment));
    id3->setTrack(track);
    id3->setGenre(text(genre));
    // ID3v2.3: the version most players read in WAV files.
    if (!file.save(TagLib::RIFF::WAV::File::AllTags, TagLib::File::StripOthers, TagLib::ID3v2::v3))
        return "TagLib cannot save it";
    return {};
}
