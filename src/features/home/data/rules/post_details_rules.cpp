/*
 * Works out what the title page shows as plain values: the main button and its text, the shortened
 * description and the comment dates. The results depend only on the arguments, except that a date
 * also follows the machine's time zone. solarHijriDate finishes through persianDigits.
 */
#include "features/home/data/rules/post_details_rules.h"

#include <QCalendar>
#include <QDateTime>

using namespace tavora::profile;

namespace tavora::home {

namespace {

constexpr int descriptionLimit = 60;

const QString monthNames[12] = {
    QStringLiteral("فروردین"), QStringLiteral("اردیبهشت"), QStringLiteral("خرداد"), QStringLiteral("تیر"),
    QStringLiteral("مرداد"),   QStringLiteral("شهریور"),   QStringLiteral("مهر"),   QStringLiteral("ابان"),
    QStringLiteral("اذر"),     QStringLiteral("دی"),       QStringLiteral("بهمن"),  QStringLiteral("اسفند"),
};

} // namespace

MainButton mainButtonFor(const QString& token, const PostDetailsModel* record, const std::optional<UserModel>& user)
{
    if (token.isEmpty())
        return MainButton::signIn;
    // A title not fetched yet counts as VIP, so until the record arrives a signed-in user without
    // a plan gets buyPlan and a VIP user gets no button.
    const bool titleIsVip = !record || record->is_vip;
    if (!titleIsVip)
        return MainButton::watch;
    const bool userIsVip = user && user->is_vip.value_or(false);
    if (!userIsVip)
        return MainButton::buyPlan;
    const bool hasLinks = record && (!record->link_download.isEmpty() || record->movie_link_download);
    return hasLinks ? MainButton::watch : MainButton::none;
}

QString mainButtonText(MainButton button)
{
    switch (button) {
    case MainButton::signIn:
        return QStringLiteral("ورود به حساب");
    case MainButton::buyPlan:
        return QStringLiteral("خرید اشتراک");
    case MainButton::watch:
        return QStringLiteral("دانلود و تماشا");
    case MainButton::none:
        break;
    }
    return {};
}

QString collapsedDescription(const QString& excerpt)
{
    // 59 characters keep 59 / 2 = 29, while 60 keep all 60; an empty text becomes just the dots.
    const qsizetype keep = excerpt.size() >= descriptionLimit ? descriptionLimit : excerpt.size() / 2;
    return excerpt.left(keep) + QStringLiteral("...");
}

QString persianDigits(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        // '7' is 7 places after '0', so it becomes U+06F0 + 7 = U+06F7.
        if (c >= u'0' && c <= u'9')
            c = QChar(0x06F0 + (c.unicode() - u'0'));
    }
    return out;
}

QString solarHijriDate(qint64 seconds)
{
    const QDate day = QDateTime::fromSecsSinceEpoch(seconds).toLocalTime().date();
    const QCalendar jalali(QCalendar::System::Jalali);
    const QCalendar::YearMonthDay parts = jalali.partsFromDate(day);
    // Months count from 1 and the array from 0; the bound keeps the index within the twelve names
    // even when the date has no valid parts.
    const QString text = QStringLiteral("%1 %2  %3")
                             .arg(parts.day, 2, 10, QLatin1Char('0'))
                             .arg(monthNames[qBound(1, parts.month, 12) - 1])
                             .arg(parts.year);
    return persianDigits(text);
}

} // namespace tavora::home
