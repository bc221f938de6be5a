#pragma once

#include <QLabel>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace tavora::app {
class PageProvider;
}

namespace tavora::widgets {
class InputBox;
}

namespace tavora::auth {

// The pieces the sign-in and recovery pages share.
namespace AuthSizes {
inline constexpr int cardWidth = 450;
inline constexpr int cardRadius = 16;
inline constexpr int cardMarginAcross = 30;
inline constexpr int fieldHeight = 58;                              // inputs and buttons
inline constexpr int innerWidth = cardWidth - 2 * cardMarginAcross; // a full-width row
inline constexpr int pageMargin = 16;                               // around the card when the window is small
} // namespace AuthSizes

// A card 450 wide in black27 with corners of 16, holding a column with margins of 30 across
// and `marginDown` above and below.
class AuthCard : public QWidget {
    Q_OBJECT
public:
    explicit AuthCard(int marginDown, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
};

// A page's content: the card centred in the space below `header` (when given), scrolling
// when the window is too short for it, on the page background.
QWidget* centredCardPage(AuthCard* card, QWidget* header = nullptr);

// A text that acts on a click (the recovery link).
class TextLink : public QLabel {
    Q_OBJECT
public:
    TextLink(const QString& text, const QFont& font, const QColor& color, std::function<void()> onTap,
             QWidget* parent = nullptr);

    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onTap;
};

// After a sign-in: the home item becomes the side menu's current one (observers of `pages`
// are told) and the home page opens with a cleared history.
void openHomeSignedIn(app::PageProvider& pages);

// A text input of the sign-in pages: 58 high, filled with grey53; a password input masks
// what is typed. Enter in it calls `onEnter`.
widgets::InputBox* authInput(const QString& hint, bool password, std::function<void()> onEnter);

} // namespace tavora::auth
