#pragma once

#include "features/profile/data/model/transaction_model.h"

#include <QAbstractTableModel>
#include <QList>
#include <QTableView>

namespace tavora::profile {

// The viewer's payments as table rows, in the order received: position (from 1), amount,
// reference number, order time and status. Absent values show as "".
class TransactionTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { rowNumber, price, refid, date, status, columnCount_ };

    explicit TransactionTableModel(QObject* parent = nullptr);

    void setTransactions(QList<TransactionModel> transactions);
    [[nodiscard]] const QList<TransactionModel>& transactions() const { return m_transactions; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // What one cell shows.
    static QString cellText(const TransactionModel& transaction, int row, int column);
    static QColor cellColor(const TransactionModel& transaction, int column);
    static QString headerText(int column);

private:
    QList<TransactionModel> m_transactions;
};

// The table: its header row, then the rows, every column the same width and centred, a thin
// rule under each row. Only the rows in sight are painted, so a long history scrolls smoothly.
class TransactionTable : public QTableView {
    Q_OBJECT
public:
    explicit TransactionTable(QWidget* parent = nullptr);

    [[nodiscard]] TransactionTableModel* tableModel() const { return m_model; }

private:
    TransactionTableModel* m_model;
};

} // namespace tavora::profile
