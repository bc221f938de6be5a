#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace tavora::profile {

class RoundAvatar;

// The avatars offered to the viewer: a grid of 5 columns spaced 12, each picture cut to a
// circle `cellSize` across. A tap on an avatar reports its index.
class AvatarChooser : public QWidget {
    Q_OBJECT
public:
    static constexpr int columns = 5;
    static constexpr int spacing = 12;

    AvatarChooser(const QStringList& addresses, int cellSize, std::function<void(int)> onChoose,
                  QWidget* parent = nullptr);

    // The cell size that fills `width` with the columns and their gaps.
    static int cellSizeFor(int width);

    [[nodiscard]] const QList<RoundAvatar*>& items() const { return m_items; }

private:
    QList<RoundAvatar*> m_items;
};

} // namespace tavora::profile
