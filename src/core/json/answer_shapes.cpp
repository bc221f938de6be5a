/*
 * Checks that an answer is an array before its elements are read, and reports a wrong shape by the
 * caller's name for the answer and the JSON type found.
 */
#include "core/json/answer_shapes.h"

namespace tavora::json {

namespace jsonio {

void requireArray(const Json& answer, std::string_view what)
{
    if (answer.is_array())
        return;
    std::string message(what);
    message += ": expected a JSON array, got ";
    message += answer.type_name();
    throw DecodeError(message);
}

JsonList objectListAnswer(const Json& answer, std::string_view what)
{
    requireArray(answer, what);
    JsonList out;
    out.reserve(reservedElements(answer.size()));
    for (const Json& element : answer) {
        // One element that is not an object fails the whole list.
        requireObject(element, what);
        out.append(element);
    }
    return out;
}

} // namespace jsonio

} // namespace tavora::json
