#pragma once
// A caption strip above a control: bold light text on a dark band in the desktop's own colours, light or dark
// theme alike. Its access key ("&") moves the focus to `buddy`.
#include <QLabel>

QLabel* newCaptionStrip(const QString& text, QWidget* buddy, QWidget* parent);
