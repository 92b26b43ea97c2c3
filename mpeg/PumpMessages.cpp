/*
 * Runs one pass of Qt's event processing when an application object exists.
 */
#include "mpeg/PumpMessages.h"

#include <QCoreApplication>

void PumpMessages()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}
