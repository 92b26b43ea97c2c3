#include "platform/widgets/ThemeIcon.h"

// Outside any namespace, as the resource system wants it.
static void InitThemeIcons()
{
    Q_INIT_RESOURCE(themeicons);
}

QIcon ThemeIcon(const QString& name)
{
    static const bool registered = (InitThemeIcons(), true);  // once
    Q_UNUSED(registered);
    return QIcon::fromTheme(name, QIcon(QStringLiteral(":/themeicons/%1.svg").arg(name)));
}
