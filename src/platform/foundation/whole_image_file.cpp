/*
 * Encodes a QImage into an in-memory buffer with Qt's image writer, then hands those bytes to
 * writeWholeFile, so an encoding failure never touches the target file.
 */
#include "platform/foundation/whole_image_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

#include <cstdint>
#include <span>

#include "platform/foundation/whole_file.h"

namespace platform {

std::optional<std::string> writeWholeImageFile(const QImage& image, const std::filesystem::path& file,
                                               const char* format) {
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // The encoder's error is phrased like writeWholeFile's sentences, so a caller gets one form of
    // message whichever step failed.
    if (!writer.write(image)) return "Cannot write " + file.string() + ": " + writer.errorString().toStdString() + ".";
    return writeWholeFile(file, std::span(reinterpret_cast<const std::uint8_t*>(encoded.constData()),
                                          static_cast<std::size_t>(encoded.size())));
}

}  // namespace platform
