#include "app/FileManagerVerbBoxes.h"

#include "platform/widgets/MessageBoxes.h"
#include "shell/FileManagerVerb.h"

#include <QCoreApplication>

namespace FileManagerVerbBoxes {

namespace {

bool Confirm(const char* question)
{
    return MessageBoxes::Show(QMessageBox::Question, QCoreApplication::translate("FileManagerVerbBoxes", question),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

const char* const AddQuestion =
    QT_TRANSLATE_NOOP("FileManagerVerbBoxes", "Would you like Tunmill to add options to your file manager for you to decode MP3s?");

}  // namespace

void AskAtFirstRun()
{
    if (FileManagerVerb::FirstRunMarkerExists())
        return;
    const bool add = Confirm(AddQuestion);
    FileManagerVerb::CreateFirstRunMarker();
    if (add)
        FileManagerVerb::AddVerbs(QCoreApplication::applicationFilePath());
}

void OfferToAdd()
{
    if (Confirm(AddQuestion))
        FileManagerVerb::AddVerbs(QCoreApplication::applicationFilePath());
}

void OfferToRemove()
{
    if (Confirm(QT_TRANSLATE_NOOP("FileManagerVerbBoxes", "Would you like Tunmill to remove the context menu items from your file manager?")))
        FileManagerVerb::RemoveVerbs();
}

}  // namespace FileManagerVerbBoxes
