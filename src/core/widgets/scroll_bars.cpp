/*
 * Styles both scroll bars of an area with one shared style sheet.
 */
#include "core/widgets/scroll_bars.h"

#include "config/app_colors.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

void styleScrollBars(QAbstractScrollArea* area)
{
    // Built on the first call and reused for later areas, with the grey put in for %1 as a colour
    // name. The 40px minimum keeps the handle large enough to grab when the content is very long.
    static const QString style =
        QStringLiteral("QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
                       "QScrollBar:horizontal { background: transparent; height: 8px; margin: 0; }"
                       "QScrollBar::handle { background: %1; border-radius: 4px; }"
                       "QScrollBar::handle:vertical { min-height: 40px; }"
                       "QScrollBar::handle:horizontal { min-width: 40px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
            .arg(AppColors::grey53.name());
    area->verticalScrollBar()->setStyleSheet(style);
    area->horizontalScrollBar()->setStyleSheet(style);
}
