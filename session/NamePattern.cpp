#include "session/NamePattern.h"

#include "engine/decoding/SongTags.h"
#include "platform/core/NativePath.h"
#include "platform/core/PlainText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <QRegularExpression>

namespace {

// A name added here is accepted in patterns at once, but stays empty until value() has a branch
// for it.
const QStringList Placeholders{QStringLiteral("title"),  QStringLiteral("artist"), QStringLiteral("albumartist"),
                               QStringLiteral("album"),  QStringLiteral("track"),  QStringLiteral("disc"),
                               QStringLiteral("year"),   QStringLiteral("genre"),  QStringLiteral("filename"),
                               QStringLiteral("folder")};

// Counted in UTF-8 bytes, not characters, and for one folder or file name, not the whole path.
constexpr int MaxPartBytes = 255;

// Text between placeholders that only separates them: it goes with an empty neighbour.
bool isSeparator(const QString& text)
{
    // The whole text must consist of these characters: " - " is a separator, while " (" is not and
    // stays beside an empty field.
    static const QRegularExpression separator(QStringLiteral("^[\\s\\-._,~\u2013\u2014]+$"));
    return separator.match(text).hasMatch();
}

constexpr qlonglong MaxNumber = 999;

// "3/12" and "03" give "03"; a number that is no track or disc (0, -1, past 999) gives nothing, as no number does;
// other text stays as it is.
QString numberText(const QString& tag, int digits)
{
    const QString first = tag.section(u'/', 0, 0).trimmed();
    bool isNumber = false;
    const qlonglong number = first.toLongLong(&isNumber);
    static const QRegularExpression digitsOnly(QStringLiteral("^[-+]?\\d+$"));
    // toLongLong() also fails on digits too long for its type; the pattern catches those, so they
    // end as an empty field below and not as text. "A5" is neither and is returned as it is.
    if (!isNumber && !digitsOnly.match(first).hasMatch())
        return first;
    // The number is padded with zeros to the given width: "3/12" gives "03" with two digits and
    // "3" with one.
    return isNumber && number > 0 && number <= MaxNumber ? QStringLiteral("%1").arg(number, digits, 10, QChar(u'0')) : QString();
}

// Trailing dots and spaces, which Windows drops from names (and so loses track of a folder).
void chopDotsAndSpaces(QString* part)
{
    while (part->endsWith(u'.') || part->endsWith(u' '))
        part->chop(1);
}

bool isReservedOnWindows(const QString& name)
{
    static const QRegularExpression reserved(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Only the part before the first dot counts, so "con.live" is reserved too; nameOf() puts its
    // underscore there, giving "con_.live".
    return reserved.match(name.section(u'.', 0, 0).trimmed()).hasMatch();
}

}  // namespace

NamePattern::NamePattern(const QString& pattern, Rules rules) : pattern_(pattern), rules_(rules)
{
    static const QRegularExpression placeholder(QStringLiteral("<([a-z]+)>"));
    for (const QString& level : pattern.split(u'/')) {
        QList<Piece>& pieces = levels_.emplace_back();
        qsizetype at = 0;
        for (const QRegularExpressionMatch& match : placeholder.globalMatch(level)) {
            if (!Placeholders.contains(match.captured(1)))
                continue;
            if (match.capturedStart() > at)
                pieces.append({level.mid(at, match.capturedStart() - at), {}});
            pieces.append({{}, match.captured(1)});
            at = match.capturedEnd();
        }
        if (at < level.size())
            pieces.append({level.mid(at), {}});
    }
}

QStringList NamePattern::placeholders()
{
    QStringList written;
    for (const QString& name : Placeholders)
        written << u'<' + name + u'>';
    return written;
}

QString NamePattern::problem(const QString& pattern)
{
    static const QRegularExpression placeholder(QStringLiteral("<([^<>/]*)>"));
    bool any = false;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(pattern)) {
        if (!Placeholders.contains(match.captured(1)))
            return QCoreApplication::translate("NamePattern", "unknown placeholder <%1>").arg(match.captured(1));
        any = true;
    }
    return any ? QString() : QCoreApplication::translate("NamePattern", "no placeholder");
}

QString NamePattern::cleaned(QString text)
{
    // Tag text makes no folders, and carries no control characters; the invisible ones (format characters such as
    // U+202E, which turns what follows around so that "gpj.wav" reads as "vaw.jpg", and U+2028, U+2029) go.
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Format || category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            continue;
        // Replaced, not dropped, so the words stay apart: "AC/DC" becomes "AC_DC" and makes no
        // folder.
        clean += c == u'/' || category == QChar::Other_Control ? QChar(u'_') : c;
    }
    // A field of dots alone names nothing.
    static const QRegularExpression dotsAlone(QStringLiteral("^[.\\s]*$"));
    // Returning an empty text makes nameOf() treat such a field as missing, so its separator goes
    // too.
    return dotsAlone.match(clean).hasMatch() ? QString() : clean;
}

// Called for placeholder pieces only. An empty result means that the song lacks the field;
// <albumartist> falls back to the artist when its own tag is blank.
QString NamePattern::value(const Piece& piece, const Fields& fields) const
{
    const QString& name = piece.placeholder;
    // The song's own names are names on this system already.
    if (name == QLatin1StringView("filename"))
        return fields.fileName;
    if (name == QLatin1StringView("folder"))
        return fields.folder;
    QString tag;
    if (name == QLatin1StringView("title"))
        tag = fields.title;
    else if (name == QLatin1StringView("artist"))
        tag = fields.artist;
    else if (name == QLatin1StringView("albumartist"))
        tag = fields.albumArtist.trimmed().isEmpty() ? fields.artist : fields.albumArtist;
    else if (name == QLatin1StringView("album"))
        tag = fields.album;
    else if (name == QLatin1StringView("track"))
        tag = numberText(fields.track, 2);
    else if (name == QLatin1StringView("disc"))
        tag = numberText(fields.disc, 1);
    else if (name == QLatin1StringView("year"))
        tag = fields.year;
    else if (name == QLatin1StringView("genre"))
        tag = fields.genre;
    return cleaned(tag.trimmed());
}

QString NamePattern::cueSheetPart(const QString& part)
{
    QString plain = PlainText::ascii(part);
    for (QChar& c : plain)
        if (c == u'"' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'_';
    return plain;
}

// A path in plain letters: each part in plain ASCII (with the cue sheet's rules where it has them), spaces as "_"
// where they must not be, a file's name with no letter or digit left replaced; for a cue sheet, the whole (with what
// comes before it in the sheet, and ".wav") within CueSheetPathBytes: the file's name is cut first, then the
// folders the pattern made.
void NamePattern::applyPlainRules(QStringList* parts, const Fields& fields, qsizetype prefixBytes, Name* name) const
{
    const auto plain = [this](const QString& part) {
        QString text = rules_.cueSheet ? cueSheetPart(part) : PlainText::ascii(part);
        if (rules_.noSpaces)
            text.replace(u' ', u'_');
        return text;
    };
    for (QString& part : *parts) {
        const QString text = plain(part);
        name->changedForPlainNames = name->changedForPlainNames || text != part;
        part = text;
    }
    static const QRegularExpression letterOrDigit(QStringLiteral("[A-Za-z0-9]"));
    if (!parts->last().contains(letterOrDigit)) {
        const QString own = plain(fields.fileName);
        parts->last() = own.contains(letterOrDigit) ? own : QStringLiteral("Track %1").arg(numberText(fields.track, 2)).trimmed();
    }
    if (!rules_.cueSheet)
        return;
    const auto length = [&] { return prefixBytes + parts->join(u'/').size() + 4; };
    const auto cut = [&](QString& part, qsizetype shortest) {
        if (const qsizetype over = length() - CueSheetPathBytes; over > 0 && part.size() > shortest) {
            part.truncate(std::max(shortest, part.size() - over));
            chopDotsAndSpaces(&part);
            name->changedForPlainNames = true;
        }
    };
    cut(parts->last(), 16);
    for (qsizetype level = 0; level + 1 < parts->size(); ++level)
        cut((*parts)[level], 16);
    cut(parts->last(), 1);
}

NamePattern::Name NamePattern::nameOf(const Fields& fields, qsizetype prefixBytes) const
{
    Name result;
    bool anyField = false;
    QStringList parts;
    for (qsizetype level = 0; level < levels_.size(); ++level) {
        const QList<Piece>& pieces = levels_[level];
        QStringList texts;
        QList<bool> kept;
        for (const Piece& piece : pieces) {
            texts << (piece.placeholder.isEmpty() ? piece.text : value(piece, fields));
            kept << true;
        }
        // An empty field takes the separator before it along, or the one after it when none comes before.
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (pieces[i].placeholder.isEmpty())
                continue;
            if (!texts[i].isEmpty()) {
                anyField = true;
                continue;
            }
            const auto separatorAt = [&](qsizetype j) {
                return j >= 0 && j < pieces.size() && kept[j] && pieces[j].placeholder.isEmpty() && isSeparator(texts[j]);
            };
            if (separatorAt(i - 1))
                kept[i - 1] = false;
            else if (separatorAt(i + 1))
                kept[i + 1] = false;
        }
        QString part;
        for (qsizetype i = 0; i < pieces.size(); ++i)
            if (kept[i])
                part += texts[i];
        part = part.trimmed();
        // No hidden files, and no "." or ".." folders.
        while (part.startsWith(u'.'))
            part.remove(0, 1);
        if (rules_.forDevices) {
            static const QRegularExpression foreign(QStringLiteral("[\\\\:*?\"<>|]"));
            const QString before = part;
            part.replace(foreign, QStringLiteral("_"));
            chopDotsAndSpaces(&part);
            if (isReservedOnWindows(part))
                part.insert(part.indexOf(u'.') < 0 ? part.size() : part.indexOf(u'.'), u'_');
            result.changedForDevices = result.changedForDevices || part != before;
        }
        const bool isFile = level == levels_.size() - 1;
        if (part.isEmpty() && !isFile)
            continue;  // an empty folder level is left out
        if (!isFile) {
            part = fitted(part);
            if (rules_.forDevices)
                chopDotsAndSpaces(&part);  // where the cut left them
        }
        parts << part;
    }
    if (!anyField || parts.last().isEmpty()) {
        // Nothing of the song's fields: its own name, in the folders that came out.
        parts.last() = fields.fileName;
        if (!anyField)
            parts = QStringList{fields.fileName};
    }
    parts.last() = fitted(parts.last(), QStringLiteral(".wav"));
    if (rules_.plainLetters || rules_.noSpaces || rules_.cueSheet)
        applyPlainRules(&parts, fields, prefixBytes, &result);
    result.path = parts.join(u'/');
    return result;
}

// <filename> and <folder> come from the path alone, so a pattern with just these gets all it needs
// from fieldsOf() without tags.
bool NamePattern::usesTags() const
{
    for (const QList<Piece>& pieces : levels_)
        for (const Piece& piece : pieces)
            if (!piece.placeholder.isEmpty() && piece.placeholder != QLatin1StringView("filename")
                && piece.placeholder != QLatin1StringView("folder"))
                return true;
    return false;
}

NamePattern::Fields NamePattern::fieldsOf(const QString& song, bool withTags)
{
    const QFileInfo file(song);
    Fields fields;
    // Only the last extension goes: "a.b.mp3" gives "a.b".
    fields.fileName = file.completeBaseName();
    fields.folder = file.dir().dirName();
    if (!withTags)
        return fields;
    const SongTags tags = SongTags::read(NativePath::toNative(song).toStdString());
    const auto text = [](const std::string& utf8) { return QString::fromStdString(utf8); };
    fields.title = text(tags.title);
    fields.artist = text(tags.artist);
    fields.albumArtist = text(tags.albumArtist);
    fields.album = text(tags.album);
    // A number of 0 or less becomes an empty text, so that nameOf() sees a missing field. The disc
    // is text already and may read "1/2", which numberText() takes apart.
    fields.track = tags.track > 0 ? QString::number(tags.track) : QString();
    fields.disc = text(tags.disc);
    fields.year = tags.year > 0 ? QString::number(tags.year) : QString();
    fields.genre = text(tags.genre);
    return fields;
}

// Cuts a name so that it fits together with the suffix, which is counted but not added.
QString NamePattern::fitted(const QString& name, const QString& suffix)
{
    // With ".wav" 251 bytes remain for the name.
    const qsizetype room = MaxPartBytes - suffix.toUtf8().size();
    if (name.toUtf8().size() <= room)
        return name;
    QString cut;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < name.size();) {
        // A surrogate pair is one character.
        const qsizetype length = name[i].isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const qsizetype characterBytes = name.mid(i, length).toUtf8().size();
        // Characters are taken whole or not at all: with 250 of 251 bytes used, a two-byte "é" no
        // longer fits, and the cut ends at 250 without leaving half a character.
        if (bytes + characterBytes > room)
            break;
        cut += name.mid(i, length);
        bytes += characterBytes;
        i += length;
    }
    return cut;
}
