#pragma once
// The folder-search animation: a magnifying glass passing over a folder, frame by frame, while active.
#include <QTimer>
#include <QWidget>

class SearchAnimation : public QWidget {
    Q_OBJECT

public:
    explicit SearchAnimation(QWidget* parent = nullptr);

    bool active() const { return timer_.isActive(); }
    void setActive(bool active);

    static constexpr int LastFrame = 29;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    int frame_ = 0;
};
