#pragma once

#include <QAbstractButton>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace tavora::bookmarks {

// One tab of the bookmarks page: its label over a 30 × 3 underline. Selected: white text and a
// yellow underline; otherwise a dimmer white and no visible underline.
class UnderlinedTab : public QAbstractButton {
    Q_OBJECT
public:
    explicit UnderlinedTab(const QString& text, QWidget* parent = nullptr);

    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] QColor textColor() const;
    [[nodiscard]] QColor underlineColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
};

// The bookmarks page's header: a transparent bar 75 high, no back control, and a centred row
// of tabs 20 apart. A tap calls `onSelect` with the tab's index.
class BookmarkTabBar : public QWidget {
    Q_OBJECT
public:
    BookmarkTabBar(const QStringList& labels, std::function<void(int)> onSelect, QWidget* parent = nullptr);

    void setSelected(int index);
    [[nodiscard]] const QList<UnderlinedTab*>& tabs() const { return m_tabs; }

private:
    QList<UnderlinedTab*> m_tabs;
};

} // namespace tavora::bookmarks
