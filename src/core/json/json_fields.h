#pragma once

// The decoding rules that every record follows, so that a record's fromJson and toJson read
// as one line per field:
//  - an absent key and a JSON null give an absent field; a list field gives an empty list;
//  - at(j, "A", "B") picks the value of A when A is present and not null, otherwise B's;
//  - types are strict: a value must already have the field's JSON type (a string for text, an
//    integer for an integer, a boolean for a flag, an array of objects for a list of records);
//    nothing is converted, and a mismatch throws DecodeError naming the key.
// Only anyText() and textForm() turn any JSON value into text, for the few fields the service
// sends in more than one form.

#include <QList>
#include <QString>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavora::json {

// A service answer that does not have the shape a record expects.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace jsonio {

using Json = nlohmann::ordered_json;
// A list of JSON values kept as the service sent them.
using JsonList = QList<Json>;

// The value chosen for a field (nullptr when absent or null) and the key it came from.
struct Value {
    const Json* json = nullptr;
    std::string_view key;
};

// Throws DecodeError unless `j` is a JSON object; `record` names the record being decoded.
void requireObject(const Json& j, std::string_view record);

// The value under `key`; absent when the key is missing or holds null.
Value at(const Json& object, std::string_view key);
// The value under `a` when present and not null, otherwise the value under `b`.
Value at(const Json& object, std::string_view a, std::string_view b);

std::optional<QString> text(Value v);
std::optional<qint64> integer(Value v);
// Any JSON number, integer or fractional.
std::optional<double> real(Value v);
std::optional<bool> flag(Value v);
// The value held unchanged; JSON null when absent.
Json any(Value v);
// A list of JSON values held unchanged; empty when absent.
JsonList rawList(Value v);

// The text form of any JSON value: a string is itself, anything else its JSON text
// (12000 gives "12000", true gives "true", null gives "null").
QString textForm(const Json& v);
// Any JSON value as its text form; absent stays absent.
std::optional<QString> anyText(Value v);

[[noreturn]] void typeError(std::string_view key, std::string_view expected, const Json& got);

QString toQString(const std::string& utf8);

// Room to reserve for the elements of an array the service sent. Its length is not yet known to
// hold records: an 8 MB answer of "[0,0,...]" has four million elements, and reserving that
// many records (hundreds of bytes each) before the first one fails to decode takes gigabytes.
inline qsizetype reservedElements(std::size_t count)
{
    return qsizetype(std::min<std::size_t>(count, 1024));
}

// A list of records: an array whose every element is an object, decoded in order.
template <class T> QList<T> list(Value v)
{
    QList<T> out;
    if (!v.json)
        return out;
    if (!v.json->is_array())
        typeError(v.key, "an array of objects", *v.json);
    out.reserve(reservedElements(v.json->size()));
    for (const Json& element : *v.json) {
        if (!element.is_object())
            typeError(v.key, "an array of objects", element);
        out.append(T::fromJson(element));
    }
    return out;
}

// A nested record: a JSON object decoded by T::fromJson; absent when absent.
template <class T> std::optional<T> object(Value v)
{
    if (!v.json)
        return std::nullopt;
    if (!v.json->is_object())
        typeError(v.key, "an object", *v.json);
    return T::fromJson(*v.json);
}

// Writing: every optional field writes JSON null when absent.
Json put(const std::optional<QString>& v);
Json put(const QString& v);
Json put(const std::optional<qint64>& v);
Json put(const std::optional<double>& v);
Json put(const std::optional<bool>& v);
Json put(bool v);
// A literal would otherwise be written as a boolean; wrap it in a QString.
Json put(const char*) = delete;
Json put(const QList<QString>& v);
Json put(const JsonList& v);

template <class T> Json put(const QList<T>& records)
{
    Json out = Json::array();
    for (const T& record : records)
        out.push_back(record.toJson());
    return out;
}

template <class T> Json put(const std::optional<T>& record)
{
    return record ? record->toJson() : Json(nullptr);
}

} // namespace jsonio

} // namespace tavora::json
