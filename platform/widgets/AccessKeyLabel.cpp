/*
 * Walks the text once, turning "&" marks into underlining and escaping the rest, so that
 * characters such as "<" cannot be read as tags.
 */
#include "platform/widgets/AccessKeyLabel.h"

QString accessKeyRichText(const QString& text)
{
    QString rich;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A "&" that ends the text marks no letter, so it takes the else branch and shows.
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            const QString letter = QString(text[i]).toHtmlEscaped();
            rich += text[i] == u'&' ? letter : QStringLiteral("<u>") + letter + QStringLiteral("</u>");
        } else {
            rich += QString(text[i]).toHtmlEscaped();
        }
    }
    return rich;
}

QLabel* newAccessKeyLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(accessKeyRichText(text));
    return label;
}
