/*
 * Turns a status into the text the user reads, with the system's own wording for a stored errno
 * and the unread frames for a kept tag.
 */
#include "mpeg/FileStatus.h"

#include <cstring>

QString FileStatus::reason() const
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
    case Kind::TagKept:
        return QStringLiteral("its ID3v2 tag holds frames that are not read (%1), so it was left as it is").arg(detail_);
    }
    return {};
}
