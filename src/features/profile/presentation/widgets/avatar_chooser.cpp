/*
 * Lays out one clickable round picture per address in a fixed-column grid and passes the index of
 * a clicked one to the caller's callback.
 */
#include "features/profile/presentation/widgets/avatar_chooser.h"

#include "features/profile/presentation/widgets/round_avatar.h"

#include <QGridLayout>

namespace tavora::profile {

AvatarChooser::AvatarChooser(const QStringList& addresses, int cellSize, std::function<void(int)> onChoose,
                             QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("avatarChooser"));
    setAccessibleName(QStringLiteral("انتخاب تصویر پروفایل"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(spacing);
    for (int i = 0; i < addresses.size(); ++i) {
        auto* item = new RoundAvatar(addresses[i], {.diameter = cellSize}, this);
        // The callback and index are captured by value, so they outlive the constructor; an empty
        // callback makes the click do nothing.
        connect(item, &QAbstractButton::clicked, this, [onChoose, i] {
            if (onChoose)
                onChoose(i);
        });
        // Fills row by row: with 5 columns, index 7 lands in row 1, column 2.
        grid->addWidget(item, i / columns, i % columns);
        m_items.append(item);
    }
    // Short rows keep their cells in the columns of the full rows.
    for (int c = 0; c < columns; ++c)
        grid->setColumnMinimumWidth(c, cellSize);
    grid->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

int AvatarChooser::cellSizeFor(int width)
{
    // Takes the 4 gaps off before dividing: 400 wide gives (400 - 48) / 5 = 70. Narrow widths stop
    // at 24, where the grid may be wider than `width`.
    return qMax(24, (width - (columns - 1) * spacing) / columns);
}

} // namespace tavora::profile
