#include "platform/core/PlainText.h"

#include <QHash>

namespace PlainText {

namespace {

// Letters that Unicode does not decompose into a plain letter and marks.
const QHash<char16_t, const char*>& ownForms()
{
    static const QHash<char16_t, const char*> forms{
        {u'Æ', "AE"}, {u'æ', "ae"}, {u'Ø', "O"},  {u'ø', "o"},  {u'ß', "ss"}, {u'ẞ', "SS"}, {u'Þ', "TH"}, {u'þ', "th"},
        {u'Ð', "D"},  {u'ð', "d"},  {u'Đ', "D"},  {u'đ', "d"},  {u'Ł', "L"},  {u'ł', "l"},  {u'Œ', "OE"}, {u'œ', "oe"},
        {u'Ħ', "H"},  {u'ħ', "h"},  {u'ı', "i"},  {u'Ŧ', "T"},  {u'ŧ', "t"},  {u'Ŋ', "N"},  {u'ŋ', "n"},  {u'ĸ', "k"},
        {u'‘', "'"},  {u'’', "'"},  {u'‚', ","},  {u'“', "\""}, {u'”', "\""}, {u'„', "\""}, {u'–', "-"},  {u'—', "-"},
        {u'…', "..."}, {u'«', "\""}, {u'»', "\""}, {u'×', "x"}, {u'·', "."}, {u'€', "EUR"},
    };
    return forms;
}

// The plain form of one character (a surrogate pair is one), or empty where it has none.
QString plainForm(const QString& character)
{
    if (const auto own = ownForms().constFind(character.at(0).unicode()); character.size() == 1 && own != ownForms().cend())
        return QString::fromLatin1(*own);
    // Compatibility decomposition: "é" is "e" and a combining accent, "ﬁ" is "fi", "²" is "2".
    QString plain;
    for (const QChar c : character.normalized(QString::NormalizationForm_KD)) {
        if (c.unicode() < 0x80)
            plain += c;
        else if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_SpacingCombining)
            return {};
    }
    return plain;
}

// Each character of `text`, whole (surrogate pairs together), as `keep` or its plain form would give it.
template <typename Keep, typename Add>
bool convert(const QString& text, Keep keep, Add add, const QString& replacement)
{
    bool replaced = false;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length;
        if (length == 1 && keep(character[0])) {
            add(character);
            continue;
        }
        const QString plain = character[0].isSurrogate() && length == 1 ? QString() : plainForm(character);
        replaced = replaced || plain.isEmpty();
        add(plain.isEmpty() ? replacement : plain);
    }
    return replaced;
}

}  // namespace

QString ascii(const QString& text, QChar replacement, bool* replaced)
{
    QString out;
    const bool any = convert(
        text, [](QChar c) { return c.unicode() < 0x80; }, [&out](const QString& part) { out += part; }, QString(replacement));
    if (replaced != nullptr)
        *replaced = any;
    return out;
}

QByteArray latin1(const QString& text, bool* replaced)
{
    QByteArray out;
    const bool any = convert(
        text, [](QChar c) { return c.unicode() < 0x100; }, [&out](const QString& part) { out += part.toLatin1(); },
        QStringLiteral("?"));
    if (replaced != nullptr)
        *replaced = any;
    return out;
}

}  // namespace PlainText
