/*
 * Reads single fields out of a parsed object and writes them back as JSON. at() finds a field and
 * yields a Value, which only borrows a pointer into the tree and the key's text, so both must
 * outlive it. The typed readers turn a null pointer into an absent result and send a wrong type to
 * typeError, which throws.
 */
#include "core/json/json_fields.h"

#include <limits>

namespace tavora::json {

namespace jsonio {

namespace {

const char* typeName(const Json& v)
{
    // Must come before is_number(), which is true for fractional numbers as well.
    if (v.is_number_float())
        return "a fractional number";
    if (v.is_number())
        return "an integer";
    return v.type_name();
}

} // namespace

void typeError(std::string_view key, std::string_view expected, const Json& got)
{
    // For key "count" holding 1.5, read by integer(), the text is: "count": expected an integer,
    // got a fractional number.
    std::string message = "\"";
    message += key;
    message += "\": expected ";
    message += expected;
    message += ", got ";
    message += typeName(got);
    throw DecodeError(message);
}

void requireObject(const Json& j, std::string_view record)
{
    if (j.is_object())
        return;
    std::string message(record);
    message += ": expected a JSON object, got ";
    message += typeName(j);
    throw DecodeError(message);
}

Value at(const Json& object, std::string_view key)
{
    const auto it = object.find(key);
    // A missing key and a null give the same null pointer, so the readers need one test for both.
    if (it == object.end() || it->is_null())
        return {nullptr, key};
    return {&*it, key};
}

Value at(const Json& object, std::string_view a, std::string_view b)
{
    Value first = at(object, a);
    // The Value carries the key that was picked, so a type error names that one; a wrong type
    // under the first key does not fall back to the second.
    return first.json ? first : at(object, b);
}

QString toQString(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::optional<QString> text(Value v)
{
    if (!v.json)
        return std::nullopt;
    if (!v.json->is_string())
        typeError(v.key, "a string", *v.json);
    return toQString(v.json->get_ref<const std::string&>());
}

std::optional<qint64> integer(Value v)
{
    if (!v.json)
        return std::nullopt;
    // The parser stores non-negative integers as unsigned, and is_number_integer() accepts those
    // too, so this range check has to come first. 9223372036854775808 is one past the qint64
    // maximum and is refused instead of wrapping to a negative number.
    if (v.json->is_number_unsigned()) {
        const auto n = v.json->get<std::uint64_t>();
        if (n > std::uint64_t(std::numeric_limits<qint64>::max()))
            typeError(v.key, "a signed 64-bit integer", *v.json);
        return qint64(n);
    }
    // A number written as 5.0 is stored as fractional and is refused here, although its value is
    // whole.
    if (!v.json->is_number_integer())
        typeError(v.key, "an integer", *v.json);
    return v.json->get<qint64>();
}

std::optional<double> real(Value v)
{
    if (!v.json)
        return std::nullopt;
    if (!v.json->is_number())
        typeError(v.key, "a number", *v.json);
    // Integers beyond 2^53 may be rounded, since a double cannot hold all of them.
    return v.json->get<double>();
}

std::optional<bool> flag(Value v)
{
    if (!v.json)
        return std::nullopt;
    if (!v.json->is_boolean())
        typeError(v.key, "a boolean", *v.json);
    return v.json->get<bool>();
}

Json any(Value v)
{
    return v.json ? *v.json : Json(nullptr);
}

JsonList rawList(Value v)
{
    JsonList out;
    if (!v.json)
        return out;
    if (!v.json->is_array())
        typeError(v.key, "an array", *v.json);
    out.reserve(reservedElements(v.json->size()));
    for (const Json& element : *v.json)
        out.append(element);
    return out;
}

QString textForm(const Json& v)
{
    if (v.is_string())
        return toQString(v.get_ref<const std::string&>());
    // Strings are returned above because dump() would put quotes around them.
    return toQString(v.dump());
}

std::optional<QString> anyText(Value v)
{
    if (!v.json)
        return std::nullopt;
    return textForm(*v.json);
}

Json put(const std::optional<QString>& v)
{
    return v ? put(*v) : Json(nullptr);
}

Json put(const QString& v)
{
    return Json(v.toStdString());
}

Json put(const std::optional<qint64>& v)
{
    // qint64 and std::int64_t can be distinct types of the same width; the cast selects the
    // library's own signed integer type.
    return v ? Json(std::int64_t(*v)) : Json(nullptr);
}

Json put(const std::optional<double>& v)
{
    return v ? Json(*v) : Json(nullptr);
}

Json put(const std::optional<bool>& v)
{
    return v ? Json(*v) : Json(nullptr);
}

Json put(bool v)
{
    return Json(v);
}

Json put(const QList<QString>& v)
{
    // Starting from an explicit array makes an empty list write [] instead of null.
    Json out = Json::array();
    for (const QString& s : v)
        out.push_back(put(s));
    return out;
}

Json put(const JsonList& v)
{
    Json out = Json::array();
    for (const Json& element : v)
        out.push_back(element);
    return out;
}

} // namespace jsonio

} // namespace tavora::json
