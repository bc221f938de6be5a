#pragma once

class QAbstractScrollArea;

// Gives a scroll area's bars the app's look: a thin grey handle on a transparent track, no
// arrow buttons. The style is set on the bars themselves, so the area's content keeps the
// plain style (and its speed).
void styleScrollBars(QAbstractScrollArea* area);
