/*
 * Scans an answer's raw bytes for size and bracket depth before the JSON parser sees them, so a
 * body that breaks a bound costs no tree. parseBounded keeps three results apart: a throw for a
 * broken bound, nothing for text that is not JSON, and the tree otherwise.
 */
#include "core/json/answer_bounds.h"

namespace tavora::json {

namespace jsonio {

std::optional<QString> answerBoundProblem(const QByteArray& bytes)
{
    if (bytes.size() > maxAnswerBytes)
        return QStringLiteral("the answer is larger than %1 bytes").arg(maxAnswerBytes);
    int depth = 0;
    bool inString = false;
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    for (; p != end; ++p) {
        const char c = *p;
        if (inString) {
            if (c == '\\') {
                // Skips the escaped byte, so \" does not end the string. A body that stops right
                // after the backslash must leave here, or the loop's own ++p would step past end.
                if (++p == end)
                    break;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > maxAnswerDepth)
                return QStringLiteral("the answer is nested deeper than %1 levels").arg(maxAnswerDepth);
            break;
        case ']':
        case '}':
            // Stray closers stop at 0; a negative depth would let later openers nest past the
            // bound.
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

std::optional<Json> parseBounded(const QByteArray& bytes)
{
    if (const auto problem = answerBoundProblem(bytes))
        throw AnswerRefused(problem->toStdString());
    Json decoded = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (decoded.is_discarded())
        return std::nullopt;
    return decoded;
}

} // namespace jsonio

} // namespace tavora::json
