#pragma once

class QAbstractScrollArea;

namespace tavora::widgets {

// A mouse drag scrolls `area`, as a finger would: press anywhere in it (on a button or a card
// too), move more than a few pixels, and the content follows the pointer along the axes the
// area can scroll. Once the drag has started, the press no longer counts as a click on what
// was under it. Text fields, sliders and spin boxes keep their own dragging.
//
// With areas inside areas (a poster row inside a page) the innermost area that can scroll
// along the drag's main direction takes it.
void enableDragScroll(QAbstractScrollArea* area);

// Whether a drag is moving some area right now (a press turned into a drag).
bool isDragScrolling();

} // namespace tavora::widgets
