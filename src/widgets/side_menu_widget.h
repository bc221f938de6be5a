#pragma once

#include "core/enums/page_name_enum.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QStackedWidget;
class QVariantAnimation;

namespace tavora::app {
class PageProvider;
}

namespace tavora::widgets {

// One side-menu entry: the icon (accent when current, white otherwise), the label that
// fades in over 300 ms on the current item only, and the tap target around both. It is a
// button to the keyboard (Tab reaches it, Enter or Space opens it) and to screen readers.
class NavigationItem : public QAbstractButton {
    Q_OBJECT
public:
    NavigationItem(std::function<void()> onTap, const QString& iconAsset, const QString& label,
                   app::PageNameEnum member, app::PageProvider& pages, QWidget* parent = nullptr);

    [[nodiscard]] app::PageNameEnum member() const { return m_member; }
    [[nodiscard]] bool isCurrent() const;
    [[nodiscard]] qreal labelOpacity() const { return m_labelOpacity; }
    [[nodiscard]] QString label() const { return m_label; }

    // Re-reads the current page and starts the label's fade when the highlight moved.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    std::function<void()> m_onTap;
    QString m_icon;
    QString m_label;
    app::PageNameEnum m_member;
    app::PageProvider& m_pages;
    qreal m_labelOpacity = 0;
    QVariantAnimation* m_fade = nullptr;
};

// The frame of every frame page: the menu column (85 wide) on the right, a thin divider,
// then the page. Frame pages live in `pageStack()`.
class SideMenuWidget : public QWidget {
    Q_OBJECT
public:
    // The current item is `pages`' (which must outlive the menu).
    explicit SideMenuWidget(app::PageProvider& pages, QWidget* parent = nullptr);

    [[nodiscard]] QStackedWidget* pageStack() const { return m_pageStack; }
    [[nodiscard]] app::PageProvider& pages() const { return m_pages; }
    [[nodiscard]] NavigationItem* item(app::PageNameEnum member) const;

    // A tap on the item of `member` (what a click does).
    void tap(app::PageNameEnum member);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshItems();

    app::PageProvider& m_pages;
    QWidget* m_menu = nullptr;
    QList<NavigationItem*> m_items;
    QStackedWidget* m_pageStack = nullptr;
};

} // namespace tavora::widgets
