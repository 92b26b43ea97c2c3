/*
 * Builds a label owned by its parent and styles it through palette roles.
 */
#include "platform/widgets/CaptionStrip.h"

QLabel* newCaptionStrip(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* caption = new QLabel(text, parent);
    caption->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this the Dark role would not be painted behind the text.
    caption->setAutoFillBackground(true);
    caption->setBackgroundRole(QPalette::Dark);
    caption->setForegroundRole(QPalette::BrightText);
    caption->setMargin(2);
    // A changed copy: the label takes the bold font only through setFont.
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setBuddy(buddy);
    return caption;
}
