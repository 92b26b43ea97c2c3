#include "session/EngineTexts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <functional>

namespace EngineTexts {

namespace {

// Of a text marked with QT_TRANSLATE_NOOP("EngineTexts", ...).
QString tr(const char* text)
{
    // The lookup happens at each call, so the result follows the translators installed at that
    // moment; only the English patterns are kept between calls.
    return QCoreApplication::translate("EngineTexts", text);
}

// "0:12, 0:31 and 2 more places": the playing times stay, the words are translated.
QString places(QString places)
{
    // Anchored at the end, so it finds only the closing count and not an " and " between two
    // playing times.
    static const QRegularExpression more(QStringLiteral(" and (\\d+) more (places?)$"));
    QString tail;
    // For "0:12, 0:31 and 2 more places" the match starts at " and 2", the tail becomes the
    // translated " and " plus "2 more places", and the list is cut to "0:12, 0:31".
    if (const QRegularExpressionMatch match = more.match(places); match.hasMatch()) {
        // The noun the engine chose decides between singular and plural. QT_TRANSLATE_NOOP marks
        // both literals for lupdate, which could not find them through the variable passed to
        // tr().
        const char* phrase = match.captured(2) == QLatin1StringView("place") ? QT_TRANSLATE_NOOP("EngineTexts", "%1 more place")
                                                                              : QT_TRANSLATE_NOOP("EngineTexts", "%1 more places");
        tail = QCoreApplication::translate("EngineTexts", " and ") + tr(phrase).arg(match.captured(1));
        places.truncate(match.capturedStart());
    }
    // This handles a list such as "0:12 and 0:31". The tail is added after the replacement, so its
    // words, translated already, are not searched again.
    return places.replace(QStringLiteral(" and "), QCoreApplication::translate("EngineTexts", " and ")) + tail;
}

QString channels(const QString& english)
{
    // Anything but "mono" counts as stereo; that holds because the pattern that captures the text
    // admits only these two words.
    return english == QLatin1StringView("mono") ? QCoreApplication::translate("EngineTexts", "mono") : QCoreApplication::translate("EngineTexts", "stereo");
}

// One table row: the pattern for an English phrase, and the function that builds the translation
// from its match. The function is called only with a successful match, so it can rely on the
// pattern's groups.
struct Phrase {
    QRegularExpression english;
    std::function<QString(const QRegularExpressionMatch&)> translated;
};

// Each phrase the engine (and the tag reader it uses) words, with its parts.
const QList<Phrase>& phrases()
{
    using Match = QRegularExpressionMatch;
    static const QList<Phrase> phrases{
        {QRegularExpression(QStringLiteral("^1 damaged frame skipped at (.+)$")),
         [](const Match& m) { return QCoreApplication::translate("EngineTexts", "1 damaged frame skipped at %1").arg(places(m.captured(1))); }},
        {QRegularExpression(QStringLiteral("^(\\d+) damaged frames skipped at (.+)$")),
         [](const Match& m) { return QCoreApplication::translate("EngineTexts", "%1 damaged frames skipped at %2").arg(m.captured(1), places(m.captured(2))); }},
        {QRegularExpression(QStringLiteral("^the stream changes to (\\d+) Hz (mono|stereo) at (\\S+) \\(converted to (\\d+) Hz (mono|stereo)\\)$")),
         [](const Match& m) {
             return QCoreApplication::translate("EngineTexts", "the stream changes to %1 Hz %2 at %3 (converted to %4 Hz %5)")
                 .arg(m.captured(1), channels(m.captured(2)), m.captured(3), m.captured(4), channels(m.captured(5)));
         }},
        {QRegularExpression(QStringLiteral("^the stream breaks off at (\\S+) \\((.*)\\)$")),
         [](const Match& m) { return QCoreApplication::translate("EngineTexts", "the stream breaks off at %1 (%2)").arg(m.captured(1), m.captured(2)); }},
        {QRegularExpression(QStringLiteral("^its REPLAYGAIN_(TRACK|ALBUM) tags \\(gain \"(.*)\", peak \"(.*)\"\\) were not used, as they are no gain "
                                           "from -51 to \\+51 dB with a peak from 0 to 354, so the song was measured$")),
         [](const Match& m) {
             return QCoreApplication::translate("EngineTexts", "its REPLAYGAIN_%1 tags (gain \"%2\", peak \"%3\") were not used, as they are no "
                                                               "gain from -51 to +51 dB with a peak from 0 to 354, so the song was measured")
                 .arg(m.captured(1), m.captured(2), m.captured(3));
         }},
        {QRegularExpression(QStringLiteral("^its true peak held it at (\\S+) dBTP, (\\S+) dB under the target$")),
         [](const Match& m) {
             return QCoreApplication::translate("EngineTexts", "its true peak held it at %1 dBTP, %2 dB under the target")
                 .arg(m.captured(1), m.captured(2));
         }},
        {QRegularExpression(QStringLiteral("^the song changed while it was decoded$")),
         [](const Match&) { return QCoreApplication::translate("EngineTexts", "the song changed while it was decoded"); }},
        {QRegularExpression(QStringLiteral("^tags left out: (.*)$")),
         [](const Match& m) { return QCoreApplication::translate("EngineTexts", "tags left out: %1").arg(translated(m.captured(1))); }},
        {QRegularExpression(QStringLiteral("^chapter frames nested in chapter frames$")),
         [](const Match&) { return QCoreApplication::translate("EngineTexts", "chapter frames nested in chapter frames"); }},
        {QRegularExpression(QStringLiteral("^the (title|artist|album|comment|genre) \\(longer than 64 KiB\\)$")),
         [](const Match& m) {
             static const QHash<QString, const char*> fields{
                 {QStringLiteral("title"), QT_TRANSLATE_NOOP("EngineTexts", "the title (longer than 64 KiB)")},
                 {QStringLiteral("artist"), QT_TRANSLATE_NOOP("EngineTexts", "the artist (longer than 64 KiB)")},
                 {QStringLiteral("album"), QT_TRANSLATE_NOOP("EngineTexts", "the album (longer than 64 KiB)")},
                 {QStringLiteral("comment"), QT_TRANSLATE_NOOP("EngineTexts", "the comment (longer than 64 KiB)")},
                 {QStringLiteral("genre"), QT_TRANSLATE_NOOP("EngineTexts", "the genre (longer than 64 KiB)")},
             };
             return tr(fields.value(m.captured(1)));
         }},
        {QRegularExpression(QStringLiteral("^part of the (title|artist|album|genre|album artist|disc) \\(bytes that are not (UTF-8|UTF-16)\\)$")),
         [](const Match& m) {
             static const QHash<QString, const char*> fields{
                 {QStringLiteral("title"), QT_TRANSLATE_NOOP("EngineTexts", "part of the title (bytes that are not %1)")},
                 {QStringLiteral("artist"), QT_TRANSLATE_NOOP("EngineTexts", "part of the artist (bytes that are not %1)")},
                 {QStringLiteral("album"), QT_TRANSLATE_NOOP("EngineTexts", "part of the album (bytes that are not %1)")},
                 {QStringLiteral("genre"), QT_TRANSLATE_NOOP("EngineTexts", "part of the genre (bytes that are not %1)")},
                 {QStringLiteral("album artist"), QT_TRANSLATE_NOOP("EngineTexts", "part of the album artist (bytes that are not %1)")},
                 {QStringLiteral("disc"), QT_TRANSLATE_NOOP("EngineTexts", "part of the disc (bytes that are not %1)")},
             };
             return tr(fields.value(m.captured(1))).arg(m.captured(2));
         }},
        {QRegularExpression(QStringLiteral("^the compressed (\\S+) frame (is cut short|claims more than 64 KiB|unpacks to more than 64 KiB)$")),
         [](const Match& m) {
             static const QHash<QString, const char*> problems{
                 {QStringLiteral("is cut short"), QT_TRANSLATE_NOOP("EngineTexts", "the compressed %1 frame is cut short")},
                 {QStringLiteral("claims more than 64 KiB"), QT_TRANSLATE_NOOP("EngineTexts", "the compressed %1 frame claims more than 64 KiB")},
                 {QStringLiteral("unpacks to more than 64 KiB"), QT_TRANSLATE_NOOP("EngineTexts", "the compressed %1 frame unpacks to more than 64 KiB")},
             };
             return tr(problems.value(m.captured(2))).arg(m.captured(1));
         }},
        {QRegularExpression(QStringLiteral("^all of them: the WAV file would pass the 4 GiB its header can count$")),
         [](const Match&) { return QCoreApplication::translate("EngineTexts", "all of them: the WAV file would pass the 4 GiB its header can count"); }},
        {QRegularExpression(QStringLiteral("^cannot open (.+): ([^:]+)$")),
         [](const Match& m) { return QCoreApplication::translate("EngineTexts", "cannot open %1: %2").arg(m.captured(1), m.captured(2)); }},
        {QRegularExpression(QStringLiteral("^no MPEG audio in (.+)$")),
         [](const Match& m) { return QCoreApplication::translate("EngineTexts", "no MPEG audio in %1").arg(m.captured(1)); }},
        {QRegularExpression(QStringLiteral("^cannot decode (.+): ([^:]+)$")),
         [](const Match& m) { return QCoreApplication::translate("EngineTexts", "cannot decode %1: %2").arg(m.captured(1), m.captured(2)); }},
        {QRegularExpression(QStringLiteral("^cannot create (.+): ([^:]+)$")),
         [](const Match& m) { return QCoreApplication::translate("EngineTexts", "cannot create %1: %2").arg(m.captured(1), m.captured(2)); }},
        {QRegularExpression(QStringLiteral("^cannot write (.+): its folder is gone$")),
         [](const Match& m) { return QCoreApplication::translate("EngineTexts", "cannot write %1: its folder is gone").arg(m.captured(1)); }},
        {QRegularExpression(QStringLiteral("^cannot write (.+): its file was removed while it was written$")),
         [](const Match& m) { return QCoreApplication::translate("EngineTexts", "cannot write %1: its file was removed while it was written").arg(m.captured(1)); }},
        {QRegularExpression(QStringLiteral("^cannot write the output: (.+)$")),
         [](const Match& m) { return QCoreApplication::translate("EngineTexts", "cannot write the output: %1").arg(m.captured(1)); }},
        {QRegularExpression(QStringLiteral("^cannot name (.+): ([^:]+)$")),
         [](const Match& m) { return QCoreApplication::translate("EngineTexts", "cannot name %1: %2").arg(m.captured(1), m.captured(2)); }},
    };
    return phrases;
}

}  // namespace

// Also called from the "tags left out: " phrase for the text behind the colon. In "tags left out:
// the title (longer than 64 KiB); the genre (longer than 64 KiB)" the split comes first, so that
// inner call sees only the title, and the genre is matched as a part of its own.
QString translated(const QString& text)
{
    QStringList parts = text.split(QStringLiteral("; "));
    for (QString& part : parts) {
        for (const Phrase& phrase : phrases()) {
            if (const QRegularExpressionMatch match = phrase.english.match(part); match.hasMatch()) {
                part = phrase.translated(match);
                // Without this the translated text would be matched against the remaining patterns
                // as if it were English.
                break;
            }
        }
    }
    return parts.join(QStringLiteral("; "));
}

}  // namespace EngineTexts
