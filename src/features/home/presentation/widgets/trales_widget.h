#pragma once

#include "features/home/presentation/widgets/section_frame.h"

namespace tavora::home {

// A row of trailers as trailer cards; a tap plays the trailer.
class TralesWidget : public SectionFrame {
    Q_OBJECT
public:
    explicit TralesWidget(IndexModel section, QWidget* parent = nullptr);
};

} // namespace tavora::home
