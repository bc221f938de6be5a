#pragma once

#include <QCoroTask>
#include <QDebug>
#include <QList>
#include <QPointer>

#include <exception>

namespace tavora::home {

// Awaits one page of a paged list and hands the answer back to its page, only while the page
// still exists, tagged with the query generation it was asked for (so the page can drop the
// answers of a query it has since replaced). A fetch that throws is not a service failure (those
// give an empty page) but the overall time-out or an answer of the wrong shape: `onFailure`
// then lets the page offer the same page again.
template <class Page, class Item>
QCoro::Task<> deliverPage(QPointer<Page> page, quint64 generation, QCoro::Task<QList<Item>> pending,
                          void (Page::*onAnswer)(quint64, const QList<Item>&), void (Page::*onFailure)(quint64))
{
    try {
        QList<Item> answer = co_await pending;
        if (page)
            (page.data()->*onAnswer)(generation, answer);
    } catch (const std::exception& error) {
        qWarning() << "A page of the list could not be read:" << error.what();
        if (page)
            (page.data()->*onFailure)(generation);
    } catch (...) {
        qWarning() << "A page of the list could not be read.";
        if (page)
            (page.data()->*onFailure)(generation);
    }
}

} // namespace tavora::home
