#pragma once
// The program's texts in the user's language, and Qt's own (the buttons and dialogs Qt draws), where there is a
// translation for it; English, the language the texts are written in, needs none.
#include <QLocale>

namespace Translations {

// Replaces the translations installed before, if any.
void install(const QLocale& locale);
void remove();
// The language the program's texts are shown in ("de"); "en" without a translation.
QString language();

}  // namespace Translations
