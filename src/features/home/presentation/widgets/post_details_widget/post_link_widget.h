#pragma once

#include "widgets/modal_dialog.h"

#include <QPlainTextEdit>
#include <QtGlobal>

namespace tavora::home {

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

// The fault report dialog of the links page, in the client's shared dialog look; its card
// leaves 0.2 of the window's width free on each side. A tap on the veil does not close it (a
// typed report is not lost by a slip); Escape and "برگشت" do.
class ReportDialog : public widgets::ModalDialog {
    Q_OBJECT
public:
    ReportDialog(qint64 postId, QWidget* anchor = nullptr);

    ReportInput* input() const { return m_input; }
    // "ثبت گزارش": nothing for an empty (trimmed) text; otherwise sends the report without
    // waiting and closes.
    void submit();

private:
    // The share of the window's width left free on each side of the card.
    static constexpr qreal sideShare = 0.2;

    qint64 m_postId;
    ReportInput* m_input = nullptr;
};

struct PostLinkWidget {
    // Shows the report dialog for `postId` over the whole window.
    static ReportDialog* showReportDialog(qint64 postId);
};

} // namespace tavora::home
