/*
 * Maps each sort order to its query value, its name and its panel label; the name is built from
 * the query value, so changing one changes the other.
 */
#include "core/enums/order_enum.h"

namespace tavora::app {

QString orderValue(OrderEnum value)
{
    switch (value) {
    case OrderEnum::new_:
        return QStringLiteral("new");
    case OrderEnum::yearnew:
        return QStringLiteral("yearnew");
    case OrderEnum::yearold:
        return QStringLiteral("yearold");
    case OrderEnum::imdb:
        return QStringLiteral("imdb");
    }
    return {};
}

QString toString(OrderEnum value)
{
    // `new_` gives "OrderEnum.new", without the underscore. A value outside the enum leaves just
    // the prefix.
    return QStringLiteral("OrderEnum.") + orderValue(value);
}

QString label(OrderEnum value)
{
    switch (value) {
    case OrderEnum::new_:
        return QStringLiteral("جدید ترین ها");
    case OrderEnum::yearnew:
        return QStringLiteral("به ترتیب سال (صعودی)");
    case OrderEnum::yearold:
        return QStringLiteral("به ترتیب سال (نرولی)");
    case OrderEnum::imdb:
        return QStringLiteral("IMDB");
    }
    return {};
}

} // namespace tavora::app
