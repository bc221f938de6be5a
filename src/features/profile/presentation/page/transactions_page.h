#pragma once

#include "features/profile/data/model/transaction_model.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class QLabel;

namespace tavora::widgets {
class LoadingSwitch;
}

namespace tavora::profile {

class ProfileRepository;
class TransactionTable;

// The viewer's payments, inside the profile page: while they load, the loading indicator;
// then the heading "تراکنش های من", a divider and the table of payments in the order the
// service sent them. A failed request shows the heading and the header row only.
class TransactionsPage : public QWidget {
    Q_OBJECT
public:
    explicit TransactionsPage(ProfileRepository& repository, QWidget* parent = nullptr);

    bool loading = false;
    QList<TransactionModel> transactions;

    // Fetches the payments again.
    QCoro::Task<> getData();

    [[nodiscard]] TransactionTable* table() const { return m_table; }
    [[nodiscard]] QLabel* heading() const { return m_heading; }
    [[nodiscard]] bool showsLoading() const;

Q_SIGNALS:
    // A fetch ended and its answer is on screen.
    void loaded();

private:
    void render();

    ProfileRepository& m_repository;
    widgets::LoadingSwitch* m_body = nullptr;
    QWidget* m_content = nullptr;
    QLabel* m_heading = nullptr;
    TransactionTable* m_table = nullptr;
};

} // namespace tavora::profile
