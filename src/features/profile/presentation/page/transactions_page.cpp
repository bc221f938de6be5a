/*
 * Builds the payments page and fills its table from the repository. The constructor puts the
 * heading, divider and table inside a loading switch and then starts getData(). That coroutine
 * turns the indicator on, awaits the list, hands it to the table's model and turns the indicator
 * off, with render() passing `loading` on to the switch.
 */
#include "features/profile/presentation/page/transactions_page.h"

#include "features/profile/presentation/widgets/transaction_table.h"
#include "features/profile/repositories/profile_repository.h"
#include "widgets/common.h"
#include "widgets/loading_switch.h"

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::profile {

TransactionsPage::TransactionsPage(ProfileRepository& repository, QWidget* parent)
    : QWidget(parent)
    , m_repository(repository)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::black12);
    setPalette(pal);

    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(AppSizes::pagePadding, 20, AppSizes::pagePadding, AppSizes::pagePadding);
    column->setSpacing(0);
    m_heading = new QLabel(QStringLiteral("تراکنش های من"));
    m_heading->setFont(bold18Style());
    m_heading->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::yellow0A.name()));
    column->addWidget(m_heading);
    column->addWidget(line(AppColors::grey, 0));
    m_table = new TransactionTable;
    column->addWidget(m_table, 1);

    m_body = new LoadingSwitch(m_content);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directionality(m_body, this));

    // Runs up to its first suspension inside the constructor, so m_body and m_table have to be
    // made before it.
    getData();
}

bool TransactionsPage::showsLoading() const
{
    return m_body->showsLoading();
}

void TransactionsPage::render()
{
    m_body->setLoading(loading);
}

QCoro::Task<> TransactionsPage::getData()
{
    loading = true;
    render();
    QPointer<TransactionsPage> self(this);
    QList<TransactionModel> answer;
    try {
        QCoro::Task<QList<TransactionModel>> pending = m_repository.listTransaction();
        answer = co_await pending;
    } catch (const std::exception& error) {
        // The repository gives an empty list on failures; anything else ends the same way.
        qWarning() << "The transactions could not be read:" << error.what();
    }
    // The page can be gone once the await returns; its members may be used only after this check.
    if (!self)
        co_return;
    // An error leaves `answer` empty, so a failed repeat clears the rows of an earlier fetch. The
    // model is filled before `loading` drops, so the table is up to date when it is revealed.
    transactions = answer;
    m_table->tableModel()->setTransactions(transactions);
    loading = false;
    render();
    Q_EMIT loaded();
}

} // namespace tavora::profile
