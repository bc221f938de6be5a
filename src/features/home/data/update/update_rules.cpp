/*
 * Decides from the service's answer whether to offer an update, and which colours the notice's
 * buttons get. The version text goes through parseVersionNumber and has to exceed the program's
 * own number. Both button colour functions try updateButtonColor first, then fall back to a fixed
 * background or to a text colour chosen for the background passed in, so the background has to be
 * worked out first.
 */
#include "features/home/data/update/update_rules.h"

#include "core/style/app_colors.h"

#include <limits>

using namespace tavora::style;

namespace tavora::home {

bool shouldOfferUpdate(const std::optional<nlohmann::ordered_json>& answer, qint64 ownVersion)
{
    if (!answer || !answer->is_object())
        return false;
    const auto found = answer->find("current_version");
    if (found == answer->end() || !found->is_string())
        return false;
    const std::optional<qint64> version = parseVersionNumber(QString::fromStdString(found->get<std::string>()));
    // Equal versions offer nothing: own version 1 needs an answer of at least 2.
    return version && *version > ownVersion;
}

std::optional<qint64> parseVersionNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == u'+' || trimmed[i] == u'-')) {
        negative = trimmed[i] == u'-';
        ++i;
    }
    if (i == trimmed.size())
        return std::nullopt;
    // Accumulated as a negative number, whose range covers the smallest value too.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (; i < trimmed.size(); ++i) {
        const char16_t c = trimmed[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // Checked before multiplying, as signed overflow is undefined. At -922337203685477580 a
        // further 8 still fits and gives the lowest value, while a 9 is refused.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The lowest value has no positive counterpart in 64 bits, so it is accepted only with a
        // minus sign.
        if (value == lowest)
            return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<QColor> updateButtonColor(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QString hex = *text;
    hex.remove(QLatin1Char('#'));
    // Without this check a text of only "#" signs would become "FF" and be read as a colour.
    if (hex.isEmpty())
        return std::nullopt;
    hex.prepend(QLatin1String("FF"));
    // Only the lowest 32 bits count, so the value wraps as it is read, whatever the length.
    quint32 value = 0;
    for (const QChar c : std::as_const(hex)) {
        const char16_t u = c.unicode();
        quint32 digit = 0;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            return std::nullopt;
        // With eight digits, "80112233" becomes FF80112233 and the leading FF is shifted out,
        // leaving alpha 80.
        value = (value << 4) | digit;
    }
    return QColor::fromRgba(value);
}

QColor updateButtonBackground(const std::optional<QString>& text)
{
    return updateButtonColor(text).value_or(AppColors::yellow0A);
}

QColor updateButtonTextColor(const std::optional<QString>& text, const QColor& background)
{
    if (const std::optional<QColor> color = updateButtonColor(text))
        return *color;
    // Dark text on a light (or see-through) background, white on a dark one.
    const qreal luminance = 0.2126 * background.redF() + 0.7152 * background.greenF() + 0.0722 * background.blueF();
    // Opaque pure green weighs 0.7152 and gets black text; pure blue weighs 0.0722 and gets white.
    return background.alphaF() < 0.5 || luminance > 0.5 ? AppColors::black : AppColors::white;
}

} // namespace tavora::home
