/*
 * Maps each language filter to its name, its Persian label and its query values, through separate
 * switches that must be kept in step when a value is added.
 */
#include "core/enums/dubble_enum.h"

namespace tavora::app {

QString toString(DubbleEnum value)
{
    switch (value) {
    case DubbleEnum::all:
        return QStringLiteral("DubbleEnum.all");
    case DubbleEnum::dubble:
        return QStringLiteral("DubbleEnum.dubble");
    case DubbleEnum::subTitle:
        return QStringLiteral("DubbleEnum.subTitle");
    }
    // Reached only by a number cast to the enum that matches no case; the result is then a null
    // string.
    return {};
}

QString label(DubbleEnum value)
{
    switch (value) {
    case DubbleEnum::all:
        return QStringLiteral("همه");
    case DubbleEnum::dubble:
        return QStringLiteral("دوبله فارسی");
    case DubbleEnum::subTitle:
        return QStringLiteral("زیرنویس فارسی");
    }
    return {};
}

QStringList dubbleQueryValues(DubbleEnum value)
{
    switch (value) {
    case DubbleEnum::all:
        // An empty list means no restriction, the same result an unknown value gets below.
        return {};
    case DubbleEnum::dubble:
        return {QStringLiteral("dub")};
    case DubbleEnum::subTitle:
        return {QStringLiteral("sub")};
    }
    return {};
}

} // namespace tavora::app
