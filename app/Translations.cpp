/*
 * Loads one translator for the program's texts and one for Qt's own, and keeps each only if its
 * file was found, so either can be there without the other.
 */
#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace Translations {

namespace {

// Ours (built into the program) and Qt's (from the system's Qt translations).
std::unique_ptr<QTranslator> ours;
// Qt does not take ownership of an installed translator, so these pointers must hold it for as
// long as it is in use.
std::unique_ptr<QTranslator> qts;

}  // namespace

void install(const QLocale& locale)
{
    remove();
    auto program = std::make_unique<QTranslator>();
    if (program->load(locale, QStringLiteral("tunmill"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        QCoreApplication::installTranslator(program.get());
        ours = std::move(program);
    }
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        qts = std::move(qt);
    }
}

void remove()
{
    for (std::unique_ptr<QTranslator>* translator : {&ours, &qts}) {
        if (*translator)
            QCoreApplication::removeTranslator(translator->get());
        translator->reset();
    }
}

QString language()
{
    // The part of the locale's name before the underscore: "de_DE" gives "de".
    return ours ? QLocale(ours->language()).name().section(u'_', 0, 0) : QStringLiteral("en");
}

}  // namespace Translations
