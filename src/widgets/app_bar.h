#pragma once

#include "core/style/app_colors.h"

#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace tavora::widgets {

// A page header bar 60 high: the title centred (bold 16) on `bgColor`, an optional bottom
// border (white 12 %), and a back button (a rounded chevron) at the left end, 10 from the
// window's edge. The back button calls `onTapBack`, or closes the current page when none.
//
// No Q_OBJECT on purpose: the bar has no signals of its own, and without a meta-object its
// code (and its use of the router) is linked only into programs that build a bar.
class AppBar : public QWidget {
public:
    AppBar(const QString& title, const QColor& bgColor, std::function<void()> onTapBack, bool showBorder,
           QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QAbstractButton* backButton() const { return m_back; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_title;
    QColor m_bgColor;
    bool m_showBorder;
    QAbstractButton* m_back = nullptr;
};

AppBar* appBar(const QString& title, const QColor& bgColor = style::AppColors::black12,
               std::function<void()> onTapBack = {}, bool showBorder = true, QWidget* parent = nullptr);

} // namespace tavora::widgets
