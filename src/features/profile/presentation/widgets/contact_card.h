#pragma once

#include <QAbstractButton>
#include <QString>

class QLabel;

namespace tavora::profile {

// A dark rounded card 65 high holding a picture and a label side by side, the whole card
// reacting to taps (a white 12 % overlay while hovered or pressed).
class ContactCard : public QAbstractButton {
    Q_OBJECT
public:
    ContactCard(const QString& imagePath, int imageWidth, const QString& text, QWidget* parent = nullptr);

    [[nodiscard]] QString imagePath() const { return m_imagePath; }
    [[nodiscard]] QLabel* label() const { return m_label; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_imagePath;
    QLabel* m_label = nullptr;
    bool m_hovered = false;
};

} // namespace tavora::profile
