#pragma once

#include "features/home/presentation/widgets/section_frame.h"

namespace tavora::home {

// A row of category tiles: the term's picture with its name at the bottom right.
class CategoryWidget : public SectionFrame {
    Q_OBJECT
public:
    explicit CategoryWidget(IndexModel section, QWidget* parent = nullptr);
};

} // namespace tavora::home
