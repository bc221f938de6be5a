#pragma once

#include <QString>
#include <QStringList>

namespace tavora::app {

// The language-version filter of the listing and search pages.
enum class DubbleEnum { all, dubble, subTitle };

// "DubbleEnum.all" and so on.
QString toString(DubbleEnum value);
// "همه", "دوبله فارسی", "زیرنویس فارسی".
QString label(DubbleEnum value);
// The filter's query values: none for all, "dub" for dubbed, "sub" for subtitled.
QStringList dubbleQueryValues(DubbleEnum value);

} // namespace tavora::app
