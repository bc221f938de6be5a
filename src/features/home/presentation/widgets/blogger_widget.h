#pragma once

#include "features/home/presentation/widgets/section_frame.h"

namespace tavora::home {

// A row of blog entries: each post's picture in a 3 : 5 portrait frame.
class BloggerWidget : public SectionFrame {
    Q_OBJECT
public:
    explicit BloggerWidget(IndexModel section, QWidget* parent = nullptr);
};

} // namespace tavora::home
