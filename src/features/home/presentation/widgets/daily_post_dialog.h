#pragma once

#include "widgets/modal_dialog.h"

#include <functional>

class QLabel;
class QScrollArea;

namespace tavora::home {

// The dialog of the daily pick: a heading box, the body text and "باشه", in the client's
// shared dialog look. Long texts scroll inside the card.
class DailyPostDialog : public widgets::ModalDialog {
    Q_OBJECT
public:
    DailyPostDialog(const QString& heading, const QString& body, QWidget* anchor = nullptr);
    QString heading() const { return m_heading; }
    QString body() const { return m_body; }
    QLabel* headingLabel() const { return m_headingLabel; }

protected:
    int cardHeight(int width) const override;

private:
    QString m_heading;
    QString m_body;
    QLabel* m_headingLabel = nullptr;
    QWidget* m_content = nullptr;
};

// Shows the dialog over the window of `anchor` without blocking; `afterOk` runs when "باشه"
// closed it (not when Escape or a tap on the veil did).
DailyPostDialog* showDailyPostDialog(QWidget* anchor, const QString& heading, const QString& body,
                                     std::function<void()> afterOk = {});

} // namespace tavora::home
