#include "preview/SeekBar.h"

#include <QProxyStyle>

namespace {

class JumpToClickStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton | Qt::MiddleButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

SeekBar::SeekBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    auto* jump = new JumpToClickStyle(style()->name());
    jump->setParent(this);
    setStyle(jump);
}

void SeekBar::mousePressEvent(QMouseEvent* event)
{
    emit mouseDown();
    QSlider::mousePressEvent(event);
}

void SeekBar::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    emit mouseUp();
}
