/*
 * Reads the common ID3v2 fields of an MPEG file and writes chosen ones back through TagLib.
 * applyTo() changes the tag only after checking that the file is MPEG, that it has a tag or may be
 * given one, and that no frame was left out in reading. Text crosses between Qt and TagLib as
 * UTF-8, and the edited frames get a Unicode encoding that suits the tag's version before the
 * save.
 */
#include "mpeg/Id3v2Edit.h"

#include "platform/core/NativePath.h"
#include "platform/tags/BoundedTags.h"

#include <taglib/commentsframe.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>

#include <QSet>

#include <cerrno>

namespace {

TagLib::String text(const QString& text)
{
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

QString field(const TagLib::String& text)
{
    return QString::fromStdString(BoundedTags::text(text).value_or(std::string()));
}

// The text frames and comments an edit wrote, and those whose encoding byte names no encoding (they hold no
// readable text, and new text set into them would be written so too), are given the tag's Unicode encoding.
void useUnicode(TagLib::ID3v2::Tag* tag, const Id3v2Edit& edit, TagLib::String::Type unicode)
{
    QSet<QByteArray> written;
    const auto mark = [&written](const auto& field, std::initializer_list<const char*> ids) {
        if (field)
            for (const char* id : ids)
                written.insert(id);
    };
    mark(edit.title, {"TIT2"});
    mark(edit.artist, {"TPE1"});
    mark(edit.album, {"TALB"});
    mark(edit.genre, {"TCON"});
    // ID3v2.4 keeps the year in TDRC, ID3v2.3 in TYER.
    mark(edit.year, {"TDRC", "TYER"});
    mark(edit.comment, {"COMM"});
    for (TagLib::ID3v2::Frame* frame : tag->frameList()) {
        // Matched by id alone, so a comment edit re-encodes each COMM frame of the tag.
        const bool ours = written.contains(QByteArray(frame->frameID().data(), int(frame->frameID().size())));
        if (auto* text = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frame);
            text != nullptr && (ours || text->textEncoding() > TagLib::String::UTF8))
            text->setTextEncoding(unicode);
        else if (auto* comment = dynamic_cast<TagLib::ID3v2::CommentsFrame*>(frame);
                 comment != nullptr && (ours || comment->textEncoding() > TagLib::String::UTF8))
            comment->setTextEncoding(unicode);
    }
}

}  // namespace

std::optional<Id3v2Fields> Id3v2Fields::readFrom(const QString& path)
{
    BoundedTags bounded(NativePath::toNative(path).toStdString());
    TagLib::MPEG::File& file = bounded.file();
    if (!file.isValid() || !file.hasID3v2Tag())
        return std::nullopt;
    const TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    return Id3v2Fields{field(tag->title()), field(tag->artist()), field(tag->album()), field(tag->comment()),
                       field(tag->genre()), tag->year(), tag->track()};
}

FileStatus Id3v2Edit::applyTo(const QString& path) const
{
    if (isEmpty())
        return {};
    BoundedTags bounded(NativePath::toNative(path).toStdString());
    TagLib::MPEG::File& file = bounded.file();
    if (!file.isValid())
        return FileStatus::notMpeg();
    if (!file.hasID3v2Tag() && !addTag)
        return {};
    // Saving writes the tag anew from the frames in memory, so frames left out would be lost. Only
    // the first of them is reported.
    if (!bounded.leftOut().empty())
        return FileStatus::tagKept(QString::fromStdString(bounded.leftOut().front()));
    // Asked before ID3v2Tag(true), which creates a missing tag.
    const bool added = !file.hasID3v2Tag();
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
    // A new tag is saved as 2.4 and a 2.4 tag stays so; others are saved as 2.3.
    const TagLib::ID3v2::Version version = added || tag->header()->majorVersion() == 4 ? TagLib::ID3v2::v4 : TagLib::ID3v2::v3;
    if (title)
        tag->setTitle(text(*title));
    if (artist)
        tag->setArtist(text(*artist));
    if (album)
        tag->setAlbum(text(*album));
    if (comment)
        tag->setComment(text(*comment));
    if (genre)
        tag->setGenre(text(*genre));
    if (year)
        tag->setYear(*year);
    // Runs after the setters, since frames they create exist only now. ID3v2.3 has no UTF-8, so
    // its texts take UTF-16.
    useUnicode(tag, *this, version == TagLib::ID3v2::v4 ? TagLib::String::UTF8 : TagLib::String::UTF16);
    // StripNone leaves the file's other tags in place, and DoNotDuplicate keeps TagLib from
    // copying fields between ID3v1 and ID3v2. save() tells only success or failure, hence the
    // general EIO.
    if (file.readOnly() || !file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, version, TagLib::File::DoNotDuplicate))
        return FileStatus::systemError(file.readOnly() ? EACCES : EIO);
    return {};
}

QString charactersOutsideLatin1(const QString& text)
{
    QString found;
    // Goes by code points, so a character of two QChars is found whole. "aéžž€" gives "ž€": é is
    // 0xE9 and fits, and the second ž is already listed.
    for (const char32_t character : text.toUcs4()) {
        const QString one = QString::fromUcs4(&character, 1);
        if (character > 0xFF && !found.contains(one))
            found += one;
    }
    return found;
}
