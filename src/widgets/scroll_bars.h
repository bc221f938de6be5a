#pragma once

class QAbstractScrollArea;

namespace tavora::widgets {

// Gives a scroll area's bars the app's look: a thin grey handle on a transparent track, no
// arrow buttons. The style is set on the bars themselves, so the area's content keeps the
// plain style (and its speed).
//
// The vertical bar (unless the area turned it off before this call) floats over the content
// at the reading end's far edge (the left in a right-to-left area) instead of taking a strip
// of its own, so full-width pictures run to the edge. It shows while the content can scroll
// and the pointer is over the area or the content has just moved, and fades out otherwise.
// A mouse drag scrolls the area (drag_scroll.h).
// The area's own verticalScrollBar() stays the model: its value, range and signals work as
// before, and the wheel still scrolls.
void styleScrollBars(QAbstractScrollArea* area);

} // namespace tavora::widgets
