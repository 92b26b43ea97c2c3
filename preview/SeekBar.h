#pragma once
// A horizontal seek bar that reports a mouse button going down and coming up on it (after it took the new
// position), and jumps to the point clicked rather than stepping towards it.
#include <QSlider>

class SeekBar : public QSlider {
    Q_OBJECT

public:
    explicit SeekBar(QWidget* parent = nullptr);

signals:
    void mouseDown();
    void mouseUp();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
