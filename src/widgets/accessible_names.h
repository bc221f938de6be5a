#pragma once

#include <QString>

class QWidget;

namespace tavora::widgets {

// Names that a screen reader reads for controls that show only a picture: an icon button is
// named after what it does ("جستجو", "بستن", "پخش"), taken from the icon it shows.
// The empty text for an icon that has no action name.
QString actionNameForIcon(const QString& iconPath);

// Gives `widget` the name of its icon when it has no name yet.
void nameAfterIcon(QWidget* widget, const QString& iconPath);

} // namespace tavora::widgets
