#pragma once
// Widgets placed at the fixed positions a window's design gives them, under their component names.
#include <QLabel>
#include <QLineEdit>

namespace FixedLayout {

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, int left, int top);
// Its height is the edit's natural height.
QLineEdit* NewEdit(QWidget* parent, const char* name, int left, int top, int width);

}  // namespace FixedLayout
