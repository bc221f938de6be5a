#pragma once

#include "features/home/presentation/widgets/section_frame.h"

namespace tavora::home {

// A row of collections: picture, a dark gradient rising from the bottom, the name and the number of titles.
class CollectionWidget : public SectionFrame {
    Q_OBJECT
public:
    explicit CollectionWidget(IndexModel section, QWidget* parent = nullptr);
};

} // namespace tavora::home
