/*
 * Asks yes-or-no questions and carries out the answer through FileManagerVerb. The first-run
 * question and the later offer share one text and differ only in the marker that keeps the first
 * from being repeated.
 */
#include "app/FileManagerVerbBoxes.h"

#include "platform/widgets/MessageBoxes.h"
#include "shell/FileManagerVerb.h"

#include <QCoreApplication>

namespace FileManagerVerbBoxes {

namespace {

// Translates at run time, so a question passed in has to be marked with QT_TRANSLATE_NOOP in this
// same context to be found.
bool confirm(const char* question)
{
    return MessageBoxes::show(QMessageBox::Question, QCoreApplication::translate("FileManagerVerbBoxes", question),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

const char* const AddQuestion =
    QT_TRANSLATE_NOOP("FileManagerVerbBoxes", "Would you like Tunmill to add options to your file manager for you to decode MP3s?");

}  // namespace

void askAtFirstRun()
{
    if (FileManagerVerb::firstRunMarkerExists())
        return;
    const bool add = confirm(AddQuestion);
    // Set after either answer, so a No is remembered too, and before the verbs are added, so that
    // a failure there does not bring the question back.
    FileManagerVerb::createFirstRunMarker();
    if (add)
        FileManagerVerb::addVerbs(QCoreApplication::applicationFilePath());
}

void offerToAdd()
{
    if (confirm(AddQuestion))
        FileManagerVerb::addVerbs(QCoreApplication::applicationFilePath());
}

void offerToRemove()
{
    if (confirm(QT_TRANSLATE_NOOP("FileManagerVerbBoxes", "Would you like Tunmill to remove the context menu items from your file manager?")))
        FileManagerVerb::removeVerbs();
}

}  // namespace FileManagerVerbBoxes
