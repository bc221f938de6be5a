#pragma once

#include "features/home/presentation/widgets/section_frame.h"

namespace tavora::home {

// A row of themes: each term's picture stretched over a 2 : 1 frame.
class MazmonWidget : public SectionFrame {
    Q_OBJECT
public:
    explicit MazmonWidget(IndexModel section, QWidget* parent = nullptr);
};

} // namespace tavora::home
