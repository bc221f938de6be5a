#pragma once

#include <QDialog>
#include <QtGlobal>

class QPlainTextEdit;

// The fault report dialog of the links page.
class ReportDialog : public QDialog {
    Q_OBJECT
public:
    ReportDialog(qint64 postId, QWidget* parent = nullptr);

    QPlainTextEdit* input() const { return m_input; }
    // "ثبت گزارش": nothing for an empty (trimmed) text; otherwise sends the report without
    // waiting and closes.
    void submit();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_postId;
    QPlainTextEdit* m_input = nullptr;
};

struct PostLinkWidget {
    // Shows the report dialog for `postId` over the whole window.
    static ReportDialog* showReportDialog(qint64 postId);
};
