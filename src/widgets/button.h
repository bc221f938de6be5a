#pragma once

#include "core/style/app_colors.h"

#include <QAbstractButton>
#include <QColor>
#include <QRect>
#include <QString>
#include <QVariantAnimation>

#include <functional>
#include <optional>

namespace tavora::widgets {

class LoadingIndicator;

// Everything a button is made of. Written with designated initialisers:
//   button({.color = AppColors::yellow0A, .onTap = ..., .text = u"ثبت"_s, .height = 45, .width = 120})
struct ButtonParams {
    QColor color;
    std::function<void()> onTap;
    QString text;
    int height = 0;
    int width = 0;
    std::optional<QColor> borderColor; // transparent when none
    qreal borderWidth = 1;
    std::optional<int> icWidth;      // the icon's natural width when none
    std::optional<QColor> iconColor; // the icon's own colours when none
    std::optional<QString> iconPath; // an SVG asset
    bool isLoading = false;
    QColor textColor = style::AppColors::white;
};

// A button of an exact size: rounded background with a border, a white 12 % overlay while
// hovered or pressed, and its content centred in a row in the reading direction: the text
// (bold 14), then, after a gap of 12 when there is text, the tinted icon. While loading the
// content cross-fades to a black activity indicator and presses do nothing.
class AppButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit AppButton(ButtonParams params, QWidget* parent = nullptr);

    bool isLoading() const { return m_params.isLoading; }
    void setLoading(bool loading);

    void setButtonText(const QString& text);
    QString buttonText() const { return m_params.text; }
    void setColor(const QColor& color);
    void setTextColor(const QColor& color);
    void setOnTap(std::function<void()> onTap);

    // Where the text and the icon are drawn (empty rectangles for an absent part).
    QRect textRect() const;
    QRect iconRect() const;

    LoadingIndicator* loadingIndicator() const { return m_indicator; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct ContentLayout {
        QRect text;
        QRect icon;
    };
    ContentLayout layoutContent() const;
    QSize iconSize() const;

    ButtonParams m_params;
    bool m_hovered = false;
    bool m_keyboardFocus = false; // focus reached with Tab shows the overlay
    // 0 = content fully shown, 1 = loading indicator fully shown.
    qreal m_loadingProgress = 0;
    QVariantAnimation m_fade;
    LoadingIndicator* m_indicator = nullptr;
};

AppButton* button(ButtonParams params, QWidget* parent = nullptr);

} // namespace tavora::widgets
