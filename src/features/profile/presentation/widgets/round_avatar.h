#pragma once

#include <QAbstractButton>

namespace tavora::widgets {
class NetworkImageView;
class SvgIconView;
} // namespace tavora::widgets

namespace tavora::profile {

// A round avatar that reacts to a tap: the picture at an address on the service host, cut to a
// circle `diameter` across, over a white disc when asked (seen while the picture loads or
// where it is transparent), and optionally a small dark round badge with a yellow edit icon
// at its lower left.
class RoundAvatar : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        int diameter = 120;
        bool whiteDisc = false;
        bool editBadge = false;
    };

    RoundAvatar(const QString& address, Look look, QWidget* parent = nullptr);

    [[nodiscard]] QString address() const;
    // Shows the picture at `address` (nothing changes when it is the one shown).
    void setAddress(const QString& address);

    [[nodiscard]] widgets::NetworkImageView* image() const { return m_image; }
    [[nodiscard]] QWidget* badge() const { return m_badge; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    Look m_look;
    widgets::NetworkImageView* m_image = nullptr;
    QWidget* m_badge = nullptr;
};

} // namespace tavora::profile
