#pragma once

#include "features/home/presentation/widgets/section_assembly.h"

#include <QScrollArea>

class QVBoxLayout;

namespace tavora::home {

// The vertical list of a feed page. Each view is built only when its place scrolls into
// sight (or comes within one screen of it); until then an empty box of about its height
// holds the place.
class LazySectionList : public QScrollArea {
    Q_OBJECT
public:
    explicit LazySectionList(QWidget* parent = nullptr);

    // Replaces the list's views (the old ones are dropped).
    void setViews(const QList<SectionView>& views);
    // The built view at `index`, or null while it is not built yet.
    QWidget* builtView(int index) const;
    int viewCount() const { return int(m_slots.size()); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildVisible();

    struct Slot {
        SectionView view;
        QWidget* holder;
        QWidget* built;
    };
    QWidget* m_content;
    QVBoxLayout* m_column;
    QList<Slot> m_slots;
};

} // namespace tavora::home
