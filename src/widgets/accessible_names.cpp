/*
 * Maps an icon's file name to the action its control performs, so that picture-only controls can
 * be announced in words; nameAfterIcon() applies what actionNameForIcon() finds to a widget.
 */
#include "widgets/accessible_names.h"

#include <QFileInfo>
#include <QHash>
#include <QWidget>

namespace tavora::widgets {

QString actionNameForIcon(const QString& iconPath)
{
    // Keys are file names without folder or suffix. The values name the action, not the picture:
    // "bookmark" reads as adding to the favourites and "bookmark-fill" as removing from them.
    static const QHash<QString, QString> names{
        {QStringLiteral("search"), QStringLiteral("جستجو")},
        {QStringLiteral("close"), QStringLiteral("بستن")},
        {QStringLiteral("close-circle"), QStringLiteral("بستن")},
        {QStringLiteral("play"), QStringLiteral("پخش")},
        {QStringLiteral("home"), QStringLiteral("خانه")},
        {QStringLiteral("category"), QStringLiteral("دسته بندی")},
        {QStringLiteral("movie"), QStringLiteral("فیلم ها")},
        {QStringLiteral("series"), QStringLiteral("سریال ها")},
        {QStringLiteral("bookmark"), QStringLiteral("افزودن به علاقه مندی")},
        {QStringLiteral("bookmark-fill"), QStringLiteral("حذف از علاقه مندی")},
        {QStringLiteral("import"), QStringLiteral("دانلود")},
        {QStringLiteral("profile"), QStringLiteral("پروفایل")},
        {QStringLiteral("minus"), QStringLiteral("کوچک کردن")},
        {QStringLiteral("maximize"), QStringLiteral("تمام صفحه")},
        {QStringLiteral("send"), QStringLiteral("ارسال")},
        {QStringLiteral("reply"), QStringLiteral("پاسخ")},
        {QStringLiteral("edit"), QStringLiteral("ویرایش")},
        {QStringLiteral("eye"), QStringLiteral("نمایش رمز عبور")},
        {QStringLiteral("danger"), QStringLiteral("گزارش خرابی لینک")},
        {QStringLiteral("add-circle"), QStringLiteral("افزودن")},
        {QStringLiteral("arrow-forward"), QStringLiteral("بازگشت")},
        {QStringLiteral("backward-5"), QStringLiteral("۵ ثانیه عقب")},
        {QStringLiteral("forward-5"), QStringLiteral("۵ ثانیه جلو")},
        {QStringLiteral("google"), QStringLiteral("ورود با گوگل")},
        {QStringLiteral("subtitle"), QStringLiteral("زیرنویس")},
        {QStringLiteral("microphone"), QStringLiteral("دوبله")},
        {QStringLiteral("headphone"), QStringLiteral("پشتیبانی")},
        {QStringLiteral("card"), QStringLiteral("خرید اشتراک")},
        {QStringLiteral("key"), QStringLiteral("رمز عبور")},
        {QStringLiteral("hourglass"), QStringLiteral("در انتظار")},
    };
    // Only the last suffix is cut, so "icons/arrow-forward.svg" looks up "arrow-forward".
    // QFileInfo just splits the text here; the file need not exist.
    return names.value(QFileInfo(iconPath).completeBaseName());
}

// A name set earlier is kept, even one this function gave: a control that switches from "bookmark"
// to "bookmark-fill" must have its name cleared or set directly to follow. An icon without an
// entry leaves the name empty, and a null `widget` is ignored.
void nameAfterIcon(QWidget* widget, const QString& iconPath)
{
    if (widget && widget->accessibleName().isEmpty())
        widget->setAccessibleName(actionNameForIcon(iconPath));
}

} // namespace tavora::widgets
