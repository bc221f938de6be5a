#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <QtGlobal>

class QVBoxLayout;

// The report's text box: written and hinted from the right.
class ReportInput : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ReportInput(const QString& hint, QWidget* parent = nullptr);
    QString hint() const { return m_hint; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_hint;
};

// The fault report dialog of the links page.
class ReportDialog : public QDialog {
    Q_OBJECT
public:
    ReportDialog(qint64 postId, QWidget* parent = nullptr);

    ReportInput* input() const { return m_input; }
    // "ثبت گزارش": nothing for an empty (trimmed) text; otherwise sends the report without
    // waiting and closes.
    void submit();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The share of the window's width left free on each side of the card.
    static constexpr qreal sideShare = 0.2;

    qint64 m_postId;
    QVBoxLayout* m_outer = nullptr;
    ReportInput* m_input = nullptr;
};

struct PostLinkWidget {
    // Shows the report dialog for `postId` over the whole window.
    static ReportDialog* showReportDialog(qint64 postId);
};
