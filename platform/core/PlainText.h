#pragma once
// Text for places that take a small alphabet: plain ASCII (names a cue sheet can hold, and that samplers and
// telephones read) and Latin-1 (CD-Text). A letter that has a plain form takes it ("Á" → "A", "æ" → "ae",
// "ß" → "ss", "Ł" → "L"); a character that has none is replaced.
#include <QByteArray>
#include <QString>

namespace PlainText {

// `text` in ASCII: each character outside it transliterated where it can be, else `replacement`. Control
// characters stay (callers that cannot hold them replace them); a lone surrogate (a byte of a file name that is not
// UTF-8) is replaced.
QString ascii(const QString& text, QChar replacement = u'_', bool* replaced = nullptr);
// `text` in Latin-1 (ISO 8859-1): characters outside it transliterated to ASCII where they can be, else `?`;
// `replaced` tells whether any was.
QByteArray latin1(const QString& text, bool* replaced = nullptr);

}  // namespace PlainText
