#pragma once
// A label whose text marks an access key with "&" but has no control to pass the key on to: the letter shows
// underlined, as on a label with an access key, and no "&" shows ("&&" shows one "&").
#include <QLabel>

QLabel* newAccessKeyLabel(const QString& text, QWidget* parent);
// The label's text as rich text: the marked letter underlined, the rest escaped.
QString accessKeyRichText(const QString& text);
