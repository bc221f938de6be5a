#pragma once

#include <QColor>
#include <QDialog>
#include <QPointer>

namespace tavora::widgets {

// The one look of the client's dialogs: the dialog covers the whole window of its anchor with
// a black veil (80 %) that darkens the page, and holds a card with rounded corners centred on
// the window. Escape closes it (rejected), and so does a tap on the veil unless the dialog
// asks otherwise. It is a QDialog living inside the window, not a window of its own: accept(),
// reject() and finished() work as usual; open() (or show()) shows it without blocking. The
// dialog follows the window's size.
//
// A dialog puts its content into card() (give the card a layout); the card's width is either
// fixed (setCardWidth) or the window's width less a share on each side (setSideShare), and its
// height is what its content asks for, at most 90 % of the window.
class ModalDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int cardRadius = 16;

    explicit ModalDialog(QWidget* anchor = nullptr);

    QWidget* card() const { return m_card; }
    void setCardColor(const QColor& color);
    void setCardWidth(int width);
    void setSideShare(qreal share);
    void setClosesOnVeilTap(bool closes) { m_closesOnVeilTap = closes; }

    // The card's place inside the dialog for the dialog's current size.
    QRect cardGeometry() const;

protected:
    // The height the card asks for at `width` (its layout's answer by default); the dialog
    // gives it at most 90 % of the window.
    virtual int cardHeight(int width) const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QWidget* m_card;
    QPointer<QWidget> m_window;
    int m_cardWidth = 480;
    qreal m_sideShare = 0;
    bool m_closesOnVeilTap = true;
    bool m_pressOnVeil = false;
};

} // namespace tavora::widgets
