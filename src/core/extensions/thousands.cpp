/*
 * Groups the digits of a number text by splitting off decimals and sign, checking what is left,
 * and rebuilding it with commas.
 */
#include "core/extensions/thousands.h"

namespace tavora::app {

QString groupThousands(const QString& number)
{
    const qsizetype point = number.indexOf(u'.');
    const QString decimals = point < 0 ? QString() : number.mid(point);
    QString whole = point < 0 ? number : number.left(point);

    QString sign;
    if (whole.startsWith(u'-') || whole.startsWith(u'+')) {
        sign = whole.left(1);
        whole.remove(0, 1);
    }
    whole.remove(u',');
    // Nothing is left for an empty text, a lone "-" or ".5"; these go back as they came.
    if (whole.isEmpty())
        return number;
    for (const QChar c : whole) {
        if (c < u'0' || c > u'9')
            return number;
    }

    QString grouped;
    grouped.reserve(whole.size() + whole.size() / 3);
    const qsizetype count = whole.size();
    for (qsizetype i = 0; i < count; ++i) {
        // A comma goes in where the digits still to come are a multiple of three: for "1250000"
        // that is at i = 1 (six left) and i = 4 (three left).
        if (i > 0 && (count - i) % 3 == 0)
            grouped += u',';
        grouped += whole.at(i);
    }
    return sign + grouped + decimals;
}

QString groupThousands(qint64 number)
{
    return groupThousands(QString::number(number));
}

} // namespace tavora::app
