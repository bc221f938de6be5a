#pragma once

#include "features/home/data/rules/section_routes.h"
#include "features/home/presentation/widgets/card_row_view.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace tavora::widgets {
class AppButton;
}

namespace tavora::home {

namespace SectionSizes {
inline constexpr int topGap = 10;
inline constexpr int headerRowGap = 20;
inline constexpr int bottomGap = 20;
inline constexpr int itemInset = 12; // left side of every item
inline constexpr int seeAllHeight = 40;
inline constexpr int seeAllWidth = 100;
inline constexpr int seeAllBorder = 2;
} // namespace SectionSizes

// The frame every section view except the carousel shares: a 10-unit gap, the header (the
// section's title at the start, "مشاهده همه" at the end when the view has that action), a
// 20-unit gap, the row, a 20-unit gap. The row's height follows the view's width by a ratio,
// or is fixed.
class SectionFrame : public QWidget {
    Q_OBJECT
public:
    SectionFrame(SectionViewKind kind, IndexModel section, QWidget* parent = nullptr);

    const IndexModel& section() const { return m_section; }
    SectionViewKind kind() const { return m_kind; }
    CardRowView* row() const { return m_row; }
    QLabel* titleLabel() const { return m_title; }
    widgets::AppButton* seeAllButton() const { return m_seeAll; }

protected:
    // Puts `row` under the header; its height is the width divided by `widthToHeight`, or
    // `fixedHeight` when given.
    void setRow(CardRowView* row, qreal widthToHeight, std::optional<int> fixedHeight = std::nullopt);
    void hideTitle();
    // The tap on item `index`: its route by the section's rules.
    void tapItem(int index);
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyRowHeight();

    SectionViewKind m_kind;
    IndexModel m_section;
    QLabel* m_title = nullptr;
    widgets::AppButton* m_seeAll = nullptr;
    CardRowView* m_row = nullptr;
    qreal m_ratio = 4;
    std::optional<int> m_fixedHeight;
};

// The part of a row cell an item is drawn in: the cell without its left inset.
inline QRect itemArea(const QRect& cell)
{
    return cell.adjusted(SectionSizes::itemInset, 0, 0, 0);
}

} // namespace tavora::home
