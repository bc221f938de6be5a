#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavora::images {

// The service's answers to picture requests are taken at face value only after these checks.

// A raster answer (any status): an empty body or an HTML page is refused before decoding.
// Returns the failure text, or nothing when the body may be decoded.
std::optional<QString> rasterBodyProblem(const QByteArray& body);

// The outcome of checking an SVG answer: the picture text, or the failure text.
struct SvgCheck {
    QString text;
    QString error; // empty when `text` holds the picture
};

// An SVG answer counts only with status 200, as strict UTF-8, beginning with "<svg" once
// white space is trimmed from both ends.
SvgCheck checkSvgAnswer(int status, const QByteArray& body);

} // namespace tavora::images
