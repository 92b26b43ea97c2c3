#include "mpeg/FileStatus.h"

#include <cstring>

QString FileStatus::Reason() const
{
    switch (kind_) {
    case Kind::Done:
        return {};
    case Kind::NotMpeg:
        return QStringLiteral("no MPEG audio found");
    case Kind::Cancelled:
        return QStringLiteral("cancelled");
    case Kind::SystemError:
        return QString::fromLocal8Bit(std::strerror(code_));
    }
    return {};
}
