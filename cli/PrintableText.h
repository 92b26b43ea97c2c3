#pragma once
// Text for a terminal: a path or a message as its bytes on disk (names that are not UTF-8 keep theirs), with the
// control characters that could move the cursor, clear the screen or start an escape sequence shown escaped
// ("\n", "\r", "\t", "\e", "\x07", "\u009b"; a lone byte from 0x80 to 0x9f as "\x9b"), so that a song's name
// cannot redraw the terminal or pass for another line.
#include <QByteArray>
#include <QString>

namespace PrintableText {

QByteArray of(const QString& text);

}  // namespace PrintableText
