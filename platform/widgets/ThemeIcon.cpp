#include "platform/widgets/ThemeIcon.h"

// Outside any namespace, as the resource system wants it.
static void InitThemeIcons()
{
    Q_INIT_RESOURCE(themeicons);
}

QIcon ThemeIcon(const QString& name)
{
    InitThemeIcons();
    return QIcon::fromTheme(name, QIcon(QStringLiteral(":/themeicons/%1.svg").arg(name)));
}
