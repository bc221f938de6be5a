#pragma once

#include "features/home/presentation/widgets/section_frame.h"

namespace tavora::home {

// A row of YouTube entries: each post's picture in a 5 : 3 frame; a tap opens the section's
// listing at that entry.
class YoutubeWidget : public SectionFrame {
    Q_OBJECT
public:
    explicit YoutubeWidget(IndexModel section, QWidget* parent = nullptr);

    // ---- Video area ------------------------------------------------------------------
    // An empty, hidden box above the row, reserved for the built-in player's YouTube view.
    // The player code fills it (and shows it); the row below works without it.
    QWidget* videoArea() const { return m_videoArea; }
    // ----------------------------------------------------------------------------------

private:
    QWidget* m_videoArea;
};

} // namespace tavora::home
