/*
 * Maps both digit ranges to ASCII by their offset from zero: U+06F5 minus U+06F0 is 5, giving '5'.
 */
#include "features/authentication/data/data_source/digits.h"

namespace tavora::auth {

QString toAsciiDigits(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
    }
    return text;
}

} // namespace tavora::auth
