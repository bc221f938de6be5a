#pragma once

#include <QDialog>
#include <functional>

// The dialog of the daily pick: a heading box, the body text and "باشه".
class DailyPostDialog : public QDialog {
    Q_OBJECT
public:
    DailyPostDialog(const QString& heading, const QString& body, QWidget* parent = nullptr);
    QString heading() const { return m_heading; }
    QString body() const { return m_body; }

private:
    QString m_heading;
    QString m_body;
};

// Shows the dialog without blocking; `afterOk` runs when "باشه" closed it.
DailyPostDialog* showDailyPostDialog(QWidget* parent, const QString& heading, const QString& body,
                                     std::function<void()> afterOk = {});
