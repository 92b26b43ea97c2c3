/*
 * Draws each picture from the frame number alone: the timer advances frame_ and asks for a
 * repaint, and paintEvent works out where the glass stands. Stopping returns to the first frame.
 */
#include "platform/widgets/SearchAnimation.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

SearchAnimation::SearchAnimation(QWidget* parent) : QWidget(parent)
{
    setFixedSize(80, 50);
    timer_.setInterval(60);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Frames run from 0 to 29, so at 60 ms each a full sweep takes 1.8 seconds.
        frame_ = frame_ == LastFrame ? 0 : frame_ + 1;
        update();
    });
}

void SearchAnimation::setActive(bool active)
{
    if (active) {
        timer_.start();
    } else {
        timer_.stop();
        frame_ = 0;
    }
    update();
}

void SearchAnimation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The folder.
    const QColor folder(0xE8, 0xB4, 0x3C);
    painter.setPen(folder.darker(130));
    painter.setBrush(folder);
    QPainterPath body;
    body.moveTo(10, 14);
    body.lineTo(26, 14);
    body.lineTo(30, 18);
    body.lineTo(58, 18);
    body.lineTo(58, 44);
    body.lineTo(10, 44);
    body.closeSubpath();
    painter.drawPath(body);
    // The glass sweeps across the folder and back once every LastFrame + 1 frames.
    const double phase = 2 * M_PI * frame_ / (LastFrame + 1);
    // The doubled angle gives two vertical swings per sweep. The centre stays within 16 to 52
    // across and 20 to 32 down, so the handle's end, at most (67, 47), fits the 80 by 50 widget.
    const QPointF centre(34 + 18 * std::sin(phase), 26 + 6 * std::cos(2 * phase));
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(7, 7), centre + QPointF(15, 15));
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
    painter.setBrush(QColor(0xC8, 0xE6, 0xFF, 180));
    painter.drawEllipse(centre, 9, 9);
}
