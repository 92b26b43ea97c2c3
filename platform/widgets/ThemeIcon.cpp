#include "platform/widgets/ThemeIcon.h"

// Outside any namespace, as the resource system wants it.
static void initThemeIcons()
{
    Q_INIT_RESOURCE(themeicons);
}

QIcon themeIcon(const QString& name)
{
    static const bool registered = (initThemeIcons(), true);  // once
    Q_UNUSED(registered);
    return QIcon::fromTheme(name, QIcon(QStringLiteral(":/themeicons/%1.svg").arg(name)));
}
