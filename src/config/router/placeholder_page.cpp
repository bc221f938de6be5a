/*
 * Builds a page of two centred lines under the shared header bar and gives its back control
 * somewhere to go. goBack asks the router whether a page lies below, and otherwise resets the
 * history to the home page.
 */
#include "config/router/placeholder_page.h"

#include "config/router/app_router.h"
#include "config/router/router.h"
#include "core/provider/page_provider.h"
#include "widgets/common.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::routing {

PlaceholderPage::PlaceholderPage(const QString& path, PageProvider* pages, QWidget* parent)
    : QWidget(parent)
    , m_pages(pages)
{
    setObjectName(QStringLiteral("placeholder:") + path);
    // A plain QWidget paints its palette's window colour as a child only with this set.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::black12);
    setPalette(pal);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(appBar(QStringLiteral("در دست ساخت"), AppColors::black12, [this] { goBack(); }));
    // This stretch and the equal one after the labels centre them vertically.
    column->addStretch(1);
    auto addLine = [column](const QString& text, const char* name) {
        auto* label = new QLabel(text);
        label->setObjectName(QString::fromLatin1(name));
        // Keeps QLabel from guessing that a text is rich text and interpreting it.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(regular16Style());
        QPalette labelPalette = label->palette();
        labelPalette.setColor(QPalette::WindowText, AppColors::yellow0A);
        label->setPalette(labelPalette);
        column->addWidget(label);
        return label;
    };
    addLine(QStringLiteral("این صفحه هنوز ساخته نشده است"), "placeholderNote");
    // A left-to-right mark in front keeps the path's slash in front in a right-to-left line.
    addLine(QChar(0x200E) + path, "placeholderPath");
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directionality(content));
}

void PlaceholderPage::goBack()
{
    AppRouter* router = AppRouter::instance();
    if (router && router->canPop()) {
        backRoute();
        return;
    }
    if (m_pages) {
        // The current item is set before its listeners are told, and both happen before the home
        // page is built.
        m_pages->currentPage = PageNameEnum::home;
        m_pages->notifyListeners();
    }
    // This page belongs to the history being replaced, but its deletion is deferred, so the click
    // handler can still return through it. The task completes at once and can be dropped.
    nextRoute(QStringLiteral("/home"), {}, true);
}

} // namespace tavora::routing
