#pragma once

// Labels and tooltips for text that comes from the service or the file system (titles, names,
// file names, messages): always shown exactly as they stand. Qt's automatic format would read
// a title such as "<img src=...>" as markup and load what it names.

#include <QString>

class QLabel;
class QWidget;

namespace tavora::widgets {

// A label whose text is plain text, never markup.
QLabel* plainLabel(const QString& text = QString(), QWidget* parent = nullptr);

// A tooltip that shows `text` literally. Qt shows a tooltip as rich text whenever it looks like
// markup, so the text is handed over escaped, as one paragraph. The empty text stays empty
// (no tooltip).
QString plainToolTip(const QString& text);

} // namespace tavora::widgets
