/*
 * Creates named child widgets at given coordinates, with no layout to move them later.
 */
#include "platform/widgets/FixedLayout.h"

namespace FixedLayout {

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1StringView(name));
    // Only the position is set here; the edit below gets its width and height as well.
    label->move(left, top);
    return label;
}

QLineEdit* NewEdit(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1StringView(name));
    edit->setGeometry(left, top, width, edit->sizeHint().height());
    return edit;
}

}  // namespace FixedLayout
