#pragma once

#include "core/enums/profile_page_enum.h"

#include <QAbstractButton>
#include <QColor>

namespace tavora::profile {

// One line of the profile menu: the entry's icon and, beside it in the reading direction, its
// label. The selected entry is drawn in yellow; the others have a white icon and a light
// translucent white label.
class ProfileMenuItem : public QAbstractButton {
    Q_OBJECT
public:
    ProfileMenuItem(app::ProfilePageEnum entry, const QString& iconPath, QWidget* parent = nullptr);

    [[nodiscard]] app::ProfilePageEnum entry() const { return m_entry; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    [[nodiscard]] QColor iconColor() const;
    [[nodiscard]] QColor labelColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    app::ProfilePageEnum m_entry;
    QString m_icon;
    bool m_selected = false;
    bool m_hovered = false;
};

} // namespace tavora::profile
