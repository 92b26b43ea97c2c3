#include "session/DestinationCheck.h"

#include "engine/wavfile/WavCheck.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"

#include <QCoreApplication>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace DestinationCheck {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("DestinationCheck", text);
}

}  // namespace

bool checks(WavFormat format)
{
    return format == WavFormat::Video || format == WavFormat::Speech || format == WavFormat::Phone || format == WavFormat::Sampler
        || format == WavFormat::Broadcast;
}

QString problem(const QString& path, WavFormat format)
{
    const int fd = ::open(NativePath::toNative(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return tr("it cannot be read");
    WavHeader header;
    const std::string unreadable = readWavHeader(fd, &header);
    ::close(fd);
    if (!unreadable.empty() || !header.format || !header.dataBytes)
        return tr("its header cannot be read");
    const PcmFormat wanted = wavFormatOf(format, 0, 0);
    const WavHeader::Format& has = *header.format;
    if (has.rate != uint32_t(wanted.rate) || has.channels != wanted.channels)
        return tr("it is %1 Hz in %2 channel(s), not %3 Hz in %4").arg(has.rate).arg(has.channels).arg(wanted.rate).arg(wanted.channels);
    if (has.tag != wavFormatTag(wanted) || has.bits != wanted.bytesPerSample() * 8)
        return tr("its header says format %1 of %2 bits, not format %3 of %4 bits")
            .arg(has.tag)
            .arg(has.bits)
            .arg(wavFormatTag(wanted))
            .arg(wanted.bytesPerSample() * 8);
    if (format == WavFormat::Sampler)
        for (const std::string& chunk : header.chunks)
            if (chunk != "fmt " && chunk != "data")
                return tr("it holds a \"%1\" chunk beside its samples").arg(QString::fromLatin1(chunk.data(), qsizetype(chunk.size())));
    if (format == WavFormat::Broadcast && std::find(header.chunks.begin(), header.chunks.end(), "bext") == header.chunks.end())
        return tr("it has no bext chunk");
    const QString name = Paths::fileNamePart(path);
    if (format == WavFormat::Sampler || format == WavFormat::Phone)
        for (const QChar c : name)
            if (c.unicode() < 0x20 || c.unicode() >= 0x7f)
                return tr("its name is not in plain letters");
    if (format == WavFormat::Phone && name.contains(u' '))
        return tr("its name has spaces");
    if (format == WavFormat::Phone && qint64(header.fileBytes) > PhoneBytes)
        return tr("it is %1 bytes, more than the 4 MB telephone systems take").arg(header.fileBytes);
    return {};
}

}  // namespace DestinationCheck
