#pragma once

#include <QWidget>

class QLabel;

namespace tavora::profile {

// What the download manager shows where its list has no row to show: the download symbol, a
// short heading and, for an empty list, how a download is added. Centred in the page's style.
class DownloadEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit DownloadEmptyState(QWidget* parent = nullptr);

    // `tab` as the page counts them (0 all, 1 downloading, 2 downloaded); `anyRecord` whether
    // the list holds any record at all.
    void showFor(int tab, bool anyRecord);

    QString heading() const;
    QString hint() const;

private:
    QLabel* m_heading;
    QLabel* m_hint;
};

} // namespace tavora::profile
