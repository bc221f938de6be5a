#pragma once

// The bounds every service answer must keep before it becomes a JSON tree. A tree nested
// deeper than a few dozen levels is never a record the client knows, and copying or printing
// one recurses once per level; a body of many megabytes is never an answer of this service.
// Both are refused while reading, before any tree exists, as a decoding failure.

#include "core/json/json_fields.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavora::json {

namespace jsonio {

// Arrays and objects may nest this many levels, the outermost one counted as 1.
inline constexpr int maxAnswerDepth = 64;
// A JSON answer may hold this many bytes (8 MB).
inline constexpr qint64 maxAnswerBytes = 8 * 1024 * 1024;

// Why `bytes` may not be parsed as an answer (too large, or nested too deep), or nothing.
// Reads the bytes once without building anything, counting brackets outside strings; the
// depth it counts is the depth of the tree the parser would build.
std::optional<QString> answerBoundProblem(const QByteArray& bytes);

// Parses `bytes` as JSON within the bounds above. Returns nothing when they are not JSON;
// throws AnswerRefused when they break a bound.
std::optional<Json> parseBounded(const QByteArray& bytes);

} // namespace jsonio

// A service answer refused before decoding (too large or nested too deep). It is a decoding
// failure: the page shows its usual message and offers to try again.
class AnswerRefused : public DecodeError {
public:
    using DecodeError::DecodeError;
};

} // namespace tavora::json
