#pragma once

#include <QAbstractButton>

namespace tavora::home {

// One choice of the filter panel: a check box or a radio button drawn at the start of the row,
// then its label (regular 14, white). A tap toggles a check box and selects a radio button; the
// panel decides what the choice means.
class ChoiceButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { checkBox, radio };

    ChoiceButton(Kind kind, const QString& label, QWidget* parent = nullptr);

    [[nodiscard]] Kind kind() const { return m_kind; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

private:
    Kind m_kind;
};

} // namespace tavora::home
