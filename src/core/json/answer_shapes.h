#pragma once

// The shapes a service answer must have before its records are decoded: a list operation
// needs a JSON array (each element decoded in order), a record operation a JSON object. A
// different shape throws DecodeError, like a field of the wrong type.

#include "core/json/json_fields.h"

#include <QList>

#include <string_view>

namespace tavora::json {

namespace jsonio {

// Throws DecodeError unless `answer` is a JSON array; `what` names the endpoint's answer.
void requireArray(const Json& answer, std::string_view what);

// The elements of a JSON array answer, each decoded with T::fromJson, in the service's order.
template <class T> QList<T> listAnswer(const Json& answer, std::string_view what)
{
    requireArray(answer, what);
    QList<T> out;
    out.reserve(reservedElements(answer.size()));
    for (const Json& element : answer)
        out.append(T::fromJson(element));
    return out;
}

// The elements of a JSON array answer kept as JSON objects.
JsonList objectListAnswer(const Json& answer, std::string_view what);

} // namespace jsonio

} // namespace tavora::json
