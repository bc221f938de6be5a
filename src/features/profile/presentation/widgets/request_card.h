#pragma once

#include "features/profile/data/model/movie_request_model.h"

#include <QAbstractButton>
#include <QFrame>

class QLabel;

namespace tavora::profile {

// A dark rounded box with a line of text; as a button (the withdraw box) the whole box reacts
// to taps.
class TextBoxButton : public QAbstractButton {
    Q_OBJECT
public:
    TextBoxButton(const QString& text, const QColor& textColor, QWidget* parent = nullptr);

    [[nodiscard]] QColor textColor() const { return m_textColor; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_textColor;
};

// One title request of the viewer, in a rounded card with a grey border: the English and
// Persian names side by side, the year beside the red "حذف درخواست" box, and, centred, the
// status coloured by its text. Its owner connects to the "حذف درخواست" box.
class RequestCard : public QFrame {
    Q_OBJECT
public:
    explicit RequestCard(const MovieRequestModel& request, QWidget* parent = nullptr);

    [[nodiscard]] const MovieRequestModel& request() const { return m_request; }
    [[nodiscard]] TextBoxButton* removeButton() const { return m_remove; }
    [[nodiscard]] QLabel* statusLabel() const { return m_status; }
    [[nodiscard]] QColor statusColor() const { return m_statusColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MovieRequestModel m_request;
    TextBoxButton* m_remove = nullptr;
    QLabel* m_status = nullptr;
    QColor m_statusColor;
};

} // namespace tavora::profile
