/*
 * Supplies the texts, amounts and painted boxes from which a plans page is put together. The
 * amount functions read either the plan or the JSON of an applied discount and pass the value
 * through groupThousands(). The widgets hold no state beyond their size and paint themselves with
 * the shared radius and border constants.
 */
#include "features/profile/presentation/widgets/buy_plan_parts.h"

#include "core/extensions/thousands.h"
#include "core/style/app_colors.h"
#include "widgets/asset_paths.h"
#include "widgets/paint_helpers.h"

#include <QPainter>
#include <QPainterPath>

using namespace tavora::app;
using namespace tavora::json;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::profile {

namespace {

constexpr int boxRadius = 10;
constexpr qreal logoBorder = 2;

// Returns the value under `key` as text, or an empty string when `object` is not a JSON object or
// the value has no text form.
QString valueText(const jsonio::Json& object, std::string_view key)
{
    if (!object.is_object())
        return {};
    return jsonio::anyText(jsonio::at(object, key)).value_or(QString());
}

} // namespace

QString planFeaturesText()
{
    const QStringList lines{
        QStringLiteral("آرشیو فوق العاده ای داره"),
        QStringLiteral("تمامی فیلم ها بدون سانسوره"),
        QStringLiteral("فیلمارو هم میتونی دانلود کنی و هم آنلاین ببینین"),
        QStringLiteral("فیلما هم با زیرنویس هستن هم با دوبله بدون سانسور"),
        QStringLiteral("پشتیبانی اپلیکیشن فوق\u200cالعاده\u200cس"),
        QStringLiteral("هرفیلمی نبود هم کافیه درخواست بدی"),
    };
    return lines.join(QStringLiteral("\n  "));
}

// An applied discount wins outright: if it lacks "price_pay" there is no fall back to the plan's
// own prices. Without one, a discounted price of 0 counts as absent. A plan with price 100000 and
// price_off 80000 gives 80000 grouped; with price_off 0 it gives 100000 grouped.
QString amountToPay(const PlanModel& plan, const std::optional<jsonio::Json>& discount)
{
    if (discount)
        return groupThousands(valueText(*discount, "price_pay"));
    const qint64 off = plan.price_off.value_or(0);
    if (off != 0)
        return groupThousands(off);
    return plan.price ? groupThousands(*plan.price) : QString();
}

QString discountAmount(const jsonio::Json& discount)
{
    return groupThousands(valueText(discount, "discount"));
}

CircleLogo::CircleLogo(int diameter, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(diameter, diameter);
}

void CircleLogo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Half the pen's width is taken off each side because a stroke is centred on its path. At 80
    // across, the circle is 78 and the 2-wide border ends exactly at the widget's edge.
    const QRectF circle = QRectF(rect()).adjusted(logoBorder / 2, logoBorder / 2, -logoBorder / 2, -logoBorder / 2);
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.save();
    painter.setClipPath(clip);
    painter.fillPath(clip, AppColors::black);
    const QPixmap logo = assetPixmap(AssetPaths::logo);
    if (!logo.isNull()) {
        // A 78-wide circle leaves 11.7 free on each side of the logo, so it is fitted into 54.6.
        const qreal inset = circle.width() * 0.15;
        paintFitted(painter, logo, circle.adjusted(inset, inset, -inset, -inset), BoxFit::contain);
    }
    // Drops the clip before the border is drawn; otherwise the outer half of the stroke would be
    // cut away.
    painter.restore();
    painter.setPen(QPen(AppColors::yellow0A, logoBorder));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
}

BorderedBox::BorderedBox(QWidget* parent)
    : QWidget(parent)
{
}

void BorderedBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::grey70, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the 1-wide line on the edge pixels, keeping it sharp and inside
    // the widget.
    painter.drawPath(roundedRectPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), boxRadius));
}

BlackBox::BlackBox(int height, QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(height);
}

void BlackBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedRectPath(rect(), boxRadius), AppColors::black);
}

} // namespace tavora::profile
