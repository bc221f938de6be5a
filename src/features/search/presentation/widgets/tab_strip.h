#pragma once

#include <QList>
#include <QWidget>

namespace tavora::widgets {
class AppButton;
}

namespace tavora::search {

// The search tabs on one row, from the right, `gap` apart. Each tab keeps its own width while
// the row has room; in a narrower panel the tabs shrink in proportion (never below their text
// and a small margin) instead of wrapping into an uneven block.
class TabStrip : public QWidget {
    Q_OBJECT
public:
    TabStrip(int gap, int height, QWidget* parent = nullptr);

    // Adds `tab`, whose width as given is its natural width.
    void addTab(widgets::AppButton* tab);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int minimumWidthOf(int index) const;
    void place();

    struct Tab {
        widgets::AppButton* button;
        int natural;
    };
    QList<Tab> m_tabs;
    int m_gap;
    int m_height;
};

} // namespace tavora::search
