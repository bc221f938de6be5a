/*
 * Shows payments through a model, a view and a row delegate. A new list enters by setTransactions,
 * whose reset makes the view ask again through data and headerData; these pass on to static
 * helpers that depend on nothing but their arguments. The order of the Column values is the order
 * on screen, and columnCount_ counts them by standing last, so a new column goes before it and
 * needs its own case in cellText and headerText.
 */
#include "features/profile/presentation/widgets/transaction_table.h"

#include "core/style/app_styles.h"
#include "features/profile/data/request_status.h"
#include "widgets/scroll_bars.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::profile {

namespace {

constexpr int tableRowHeight = 48;
constexpr int headerHeight = 48;

// Cells as the model gives them, with a thin rule along the row's bottom.
class RuledRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Runs once per cell; the rule looks unbroken because neighbouring cells each draw their own
    // piece of it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain(option);
        // Works on a copy, as the option is const, and drops these states so that the style draws
        // no selection, focus or hover look.
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        QStyledItemDelegate::paint(painter, plain, index);
        // Drawn after the base class, so that the cell's own painting cannot cover it.
        // QRect::bottom() is top + height - 1: a row at 0 with height 48 gets its rule at 47,
        // still inside the row.
        painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), AppColors::white12);
    }
};

} // namespace

TransactionTableModel::TransactionTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// The list must change between the two reset calls: the view then drops its old indexes and reads
// the row count anew, even when the new list is shorter or empty.
void TransactionTableModel::setTransactions(QList<TransactionModel> transactions)
{
    beginResetModel();
    m_transactions = std::move(transactions);
    endResetModel();
}

int TransactionTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a cell, and cells in a flat table have no children.
    return parent.isValid() ? 0 : int(m_transactions.size());
}

int TransactionTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QString TransactionTableModel::cellText(const TransactionModel& transaction, int row, int column)
{
    switch (column) {
    case rowNumber:
        // Counts from the place in the list, so row 0 shows "1" and the numbers start over with
        // each new list.
        return QString::number(row + 1);
    case price:
        return transaction.price.value_or(QString());
    case refid:
        return transaction.refid.value_or(QString());
    case date:
        return transaction.date.value_or(QString());
    case status:
        return transaction.status.value_or(QString());
    default:
        return {};
    }
}

QColor TransactionTableModel::cellColor(const TransactionModel& transaction, int column)
{
    if (column != status)
        return AccountColors::lightWhite;
    // The colour comes from the model's own verdict, not from comparing the text shown in the
    // cell.
    return transaction.isSuccessful() ? AccountColors::success : AccountColors::failure;
}

QString TransactionTableModel::headerText(int column)
{
    switch (column) {
    case rowNumber:
        return QStringLiteral("ردیف");
    case price:
        return QStringLiteral("مبلغ");
    case refid:
        return QStringLiteral("شماره پیگیری");
    case date:
        return QStringLiteral("زمان ثبت سفارش");
    case status:
        return QStringLiteral("وضعیت سفارش");
    default:
        return {};
    }
}

QVariant TransactionTableModel::data(const QModelIndex& index, int role) const
{
    // Guards at(), which must not be given a row past the end. The column needs no check here,
    // since cellText answers an unknown one with an empty string.
    if (!index.isValid() || index.row() >= m_transactions.size())
        return {};
    const TransactionModel& transaction = m_transactions.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(transaction, index.row(), index.column());
    case Qt::ForegroundRole:
        return cellColor(transaction, index.column());
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::FontRole:
        return regular14Style();
    default:
        // An invalid QVariant leaves the remaining roles to the view's defaults.
        return {};
    }
}

QVariant TransactionTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Column titles only; the vertical header is hidden by the table and gets nothing.
    if (orientation != Qt::Horizontal)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return headerText(section);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::FontRole:
        return bold14Style();
    default:
        return {};
    }
}

TransactionTable::TransactionTable(QWidget* parent)
    : QTableView(parent)
    , m_model(new TransactionTableModel(this))
{
    setModel(m_model);
    // A view does not take ownership of its delegate, so the parent passed here is what frees it.
    setItemDelegate(new RuledRowDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setWordWrap(false);
    // Long values lose their middle and keep both ends, which helps to tell reference numbers
    // apart.
    setTextElideMode(Qt::ElideMiddle);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    // The columns are stretched to the view's width, so there is nothing to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAttribute(Qt::WA_TranslucentBackground);
    // The viewport is a widget of its own with its own background, so making the view translucent
    // is not enough.
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTableView { background: transparent; border: none; }"
                                 "QHeaderView { background: transparent; }"
                                 "QHeaderView::section { background: transparent; color: white; border: none;"
                                 " border-bottom: 1px solid rgba(255, 255, 255, 31); }"));
    styleScrollBars(this);

    verticalHeader()->hide();
    // A fixed height spares the view from measuring rows by their content.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(tableRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setFixedHeight(headerHeight);
    horizontalHeader()->setFont(bold14Style());
}

} // namespace tavora::profile
