#include "features/profile/data/request_status.h"

#include <array>

namespace tavora::profile {

namespace {

struct StatusColor {
    const char16_t* text;
    QColor color;
};

// Written with escapes so the exact letters are visible: U+064A (Arabic yeh), U+0649 (alef
// maksura) and U+06CC (Persian yeh) look alike on screen but are different texts.
constexpr std::array<StatusColor, 8> knownStatuses{{
    // "فیلم شما قرار گرفت" (U+06CC)
    {u"\u0641\u06CC\u0644\u0645 \u0634\u0645\u0627 \u0642\u0631\u0627\u0631 \u06AF\u0631\u0641\u062A",
     AccountColors::success},
    // "سریال شما قرار گرفت" (U+06CC)
    {u"\u0633\u0631\u06CC\u0627\u0644 \u0634\u0645\u0627 \u0642\u0631\u0627\u0631 \u06AF\u0631\u0641\u062A",
     AccountColors::success},
    // "سريال درخواستى وجود داشت" (U+064A, U+0649)
    {u"\u0633\u0631\u064A\u0627\u0644 \u062F\u0631\u062E\u0648\u0627\u0633\u062A\u0649 \u0648\u062C\u0648\u062F "
     u"\u062F\u0627\u0634\u062A",
     AccountColors::success},
    // "فيلم درخواستى وجود داشت" (U+064A, U+0649)
    {u"\u0641\u064A\u0644\u0645 \u062F\u0631\u062E\u0648\u0627\u0633\u062A\u0649 \u0648\u062C\u0648\u062F "
     u"\u062F\u0627\u0634\u062A",
     AccountColors::success},
    // "فيلم درخواستى موجود نبود" (U+064A, U+0649)
    {u"\u0641\u064A\u0644\u0645 \u062F\u0631\u062E\u0648\u0627\u0633\u062A\u0649 \u0645\u0648\u062C\u0648\u062F "
     u"\u0646\u0628\u0648\u062F",
     AccountColors::failure},
    // "سریال درخواستى موجود نبود" (U+06CC, U+0649)
    {u"\u0633\u0631\u06CC\u0627\u0644 \u062F\u0631\u062E\u0648\u0627\u0633\u062A\u0649 \u0645\u0648\u062C\u0648\u062F "
     u"\u0646\u0628\u0648\u062F",
     AccountColors::failure},
    // "در انتظار بررسی" (U+06CC)
    {u"\u062F\u0631 \u0627\u0646\u062A\u0638\u0627\u0631 \u0628\u0631\u0631\u0633\u06CC", AccountColors::pending},
    // "رفت براى بررسى" (U+0649, U+0649)
    {u"\u0631\u0641\u062A \u0628\u0631\u0627\u0649 \u0628\u0631\u0631\u0633\u0649", AccountColors::pending},
}};

} // namespace

QColor getStatusColor(const QString& status)
{
    for (const StatusColor& known : knownStatuses) {
        if (status == QStringView(known.text))
            return known.color;
    }
    return AccountColors::lightWhite;
}

} // namespace tavora::profile
