#pragma once

#include "features/home/presentation/widgets/section_frame.h"

namespace tavora::home {

// A row of people (actors, or directors for a "director" section): a round portrait with the name below.
class ArtistsWidget : public SectionFrame {
    Q_OBJECT
public:
    explicit ArtistsWidget(IndexModel section, QWidget* parent = nullptr);
};

} // namespace tavora::home
