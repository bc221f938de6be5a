/*
 * Turns a page and its route path into the text of the window's title bar; windowTitleFor() asks
 * the page first and the fixed table in pageName() second.
 */
#include "ui/window_title.h"

#include <QHash>
#include <QWidget>

namespace tavora::shell {

namespace {

QString pageName(const QString& path)
{
    // Built on the first call and shared by later ones. The whole path is compared, case included,
    // so "/movies" finds its name while "/movies/" or "/Movies" finds none.
    static const QHash<QString, QString> names{
        {QStringLiteral("/post-player"), QStringLiteral("پخش")},
        {QStringLiteral("/update"), QStringLiteral("به‌روزرسانی")},
        {QStringLiteral("/register"), QStringLiteral("ورود")},
        {QStringLiteral("/forgot-password"), QStringLiteral("بازیابی رمز عبور")},
        {QStringLiteral("/home"), QStringLiteral("خانه")},
        {QStringLiteral("/movies"), QStringLiteral("فیلم‌ها")},
        {QStringLiteral("/series"), QStringLiteral("سریال‌ها")},
        {QStringLiteral("/see-all"), QStringLiteral("فهرست")},
        {QStringLiteral("/see-all-actors"), QStringLiteral("بازیگران")},
        {QStringLiteral("/see-all-directors"), QStringLiteral("کارگردانان")},
        {QStringLiteral("/see-all-mazmon"), QStringLiteral("مضمون‌ها")},
        {QStringLiteral("/see-all-collection"), QStringLiteral("کالکشن‌ها")},
        {QStringLiteral("/see-all-trales"), QStringLiteral("بلاگ")},
        {QStringLiteral("/search"), QStringLiteral("جستجو")},
        {QStringLiteral("/categories"), QStringLiteral("دسته‌بندی‌ها")},
        {QStringLiteral("/bookmark"), QStringLiteral("نشان‌شده‌ها")},
        {QStringLiteral("/actor-details"), QStringLiteral("بازیگر")},
        {QStringLiteral("/movie-details"), QStringLiteral("فیلم")},
        {QStringLiteral("/post-link"), QStringLiteral("لینک‌ها")},
        {QStringLiteral("/profie"), QStringLiteral("پروفایل")},
        {QStringLiteral("/buy-plan"), QStringLiteral("خرید اشتراک")},
        {QStringLiteral("/download-manager"), QStringLiteral("مدیریت دانلود")},
    };
    // An unknown path gives an empty string, which windowTitleFor() takes as having no name.
    return names.value(path);
}

} // namespace

QString windowTitleFor(const QString& path, const QWidget* page)
{
    // `page` may be null. Trimming makes a title of spaces alone count as unset, so the path's
    // name is used in its place.
    QString title = page ? page->windowTitle().trimmed() : QString();
    if (title.isEmpty())
        title = pageName(path);
    // Tested before the join, so that no title ends in a dangling dash.
    if (title.isEmpty())
        return QStringLiteral("Tavora");
    return QStringLiteral("Tavora — ") + title;
}

} // namespace tavora::shell
