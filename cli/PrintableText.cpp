#include "cli/PrintableText.h"

#include "platform/core/NativePath.h"

namespace PrintableText {

namespace {

// The length of the UTF-8 sequence at `i`, 0 where the byte does not start a whole one.
int sequenceAt(const QByteArray& bytes, qsizetype i)
{
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const int length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
            return 0;
    return length;
}

}  // namespace

QByteArray of(const QString& text)
{
    const QByteArray bytes = NativePath::toNative(text);
    QByteArray shown;
    shown.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x20 || byte == 0x7F) {
            switch (byte) {
            case '\n': shown += "\\n"; break;
            case '\r': shown += "\\r"; break;
            case '\t': shown += "\\t"; break;
            case 0x1B: shown += "\\e"; break;
            default: shown += QByteArray("\\x") + QByteArray::number(byte, 16).rightJustified(2, '0');
            }
            ++i;
        } else if (byte < 0x80) {
            shown += char(byte);
            ++i;
        } else if (const int length = sequenceAt(bytes, i); length > 0) {
            // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            if (byte == 0xC2 && second < 0xA0)
                shown += QByteArray("\\u00") + QByteArray::number(second, 16);
            else
                shown += bytes.mid(i, length);
            i += length;
        } else {
            // A byte of a name that is not UTF-8 stays as it is, but for those a terminal may take for C1 controls.
            shown += byte < 0xA0 ? QByteArray("\\x") + QByteArray::number(byte, 16) : QByteArray(1, char(byte));
            ++i;
        }
    }
    return shown;
}

}  // namespace PrintableText
