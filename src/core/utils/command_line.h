#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavora::app {

// The options that answer on the terminal and end the program before any window or service
// exists: "--version" and "--help" ("-v", "-h"). Everything else (a "tavora://" link,
// "--settings FILE", Qt's own options) is left to the program.
namespace CommandLine {

// The version the build was made from, e.g. "1.0.0".
QString version();

// The text to print for an informational option among the arguments (the first element is the
// program), or nothing when the program should start.
std::optional<QString> informationalAnswer(const QStringList& arguments);

} // namespace CommandLine

} // namespace tavora::app
