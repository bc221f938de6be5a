/*
 * Decides whether a downloaded body may go on as a picture, for raster and SVG answers separately.
 * Both checks are pure functions that report a failure as text.
 */
#include "core/images/image_checks.h"

#include <QStringDecoder>

namespace tavora::images {

std::optional<QString> rasterBodyProblem(const QByteArray& body)
{
    if (body.isEmpty())
        return QStringLiteral("Image bytes are empty");
    // The first 50 bytes, each byte read as one character.
    const QString head = QString::fromLatin1(body.left(50)).trimmed();
    if (head.startsWith(QLatin1String("<!DOCTYPE")) || head.startsWith(QLatin1String("<html")))
        return QStringLiteral("Server returned HTML instead of image! Check client certificate.");
    return std::nullopt;
}

SvgCheck checkSvgAnswer(int status, const QByteArray& body)
{
    SvgCheck result;
    if (status != 200) {
        result.error = QStringLiteral("HTTP %1").arg(status);
        return result;
    }
    // Stateless makes a sequence cut off at the end of the body an error, instead of holding it
    // back for a later call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString is what runs the decoder, so hasError has a meaning only after
    // this line.
    const QString text = decoder.decode(body);
    if (decoder.hasError()) {
        result.error = QStringLiteral("Invalid UTF-8 in the SVG received from server");
        return result;
    }
    const QString trimmed = text.trimmed();
    // The root element must come first: a text opening with an XML declaration is refused too.
    if (!trimmed.startsWith(QLatin1String("<svg"))) {
        result.error = QStringLiteral("Invalid SVG content received from server");
        return result;
    }
    result.text = trimmed;
    return result;
}

} // namespace tavora::images
