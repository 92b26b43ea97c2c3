#pragma once
// An icon of the desktop's icon theme by its freedesktop name ("media-playback-start"), or, where the theme has
// none, one of our own of that name, drawn in colours that read on light and dark palettes alike.
#include <QIcon>
#include <QString>

QIcon themeIcon(const QString& name);
