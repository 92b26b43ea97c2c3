#pragma once
// The fuzzers' input as a file: the readers under test open files by name. One file per process, in a RAM
// folder when there is one, rewritten for each input.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace FuzzInput {

inline QString write(const uint8_t* data, size_t size, const char* extension)
{
    static const QString folder = QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    const QString path = QStringLiteral("%1/tunmill-fuzz-%2%3").arg(folder).arg(::getpid()).arg(QLatin1StringView(extension));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

}  // namespace FuzzInput
