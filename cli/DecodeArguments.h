#pragma once
// What tunmill-decode's command line asks for, or why it is wrong.
#include "session/DecodeOptions.h"
#include "session/WavNames.h"

#include <QString>
#include <QStringList>

struct DecodeArguments {
    QString folder;
    QStringList inputs;
    int jobs = 1;
    bool recursive = false;
    DecodeOptions decode;
    WavNames::ExistingFiles existing = WavNames::ExistingFiles::KeepBoth;
    bool help = false;
    bool version = false;
    QString error;  // a usage error, in one line

    // `arguments` without the program's name.
    static DecodeArguments parse(const QStringList& arguments);
};
