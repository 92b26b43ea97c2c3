#pragma once
// The program's texts in the user's language, and Qt's own (the buttons and dialogs Qt draws), where there is a
// translation for it; English, the language the texts are written in, needs none.
#include <QLocale>

namespace Translations {

// Replaces the translations installed before, if any.
void Install(const QLocale& locale);
void Remove();
// The language the program's texts are shown in ("de"); "en" without a translation.
QString Language();

}  // namespace Translations
