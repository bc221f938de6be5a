#pragma once

#include "features/home/presentation/widgets/movie_style_widget.h"
#include "features/home/presentation/widgets/section_frame.h"

namespace tavora::home {

// A row of posters. The section's `type_slider` picks the style: "colored" (a coloured band
// with a label column before vertical posters), "serial" (a three-row grid of series tiles),
// "horizontal" (wide cards), anything else vertical posters.
class MoiveWidget : public SectionFrame {
    Q_OBJECT
public:
    enum class Style { colored, serial, horizontal, vertical };

    explicit MoiveWidget(IndexModel section, QWidget* parent = nullptr);

    static Style styleOf(const IndexModel& section);
    // Width : height of the row for a style.
    static qreal rowRatio(Style style);
    Style style() const { return m_style; }
    // The "colored" band's label column shows the microphone (for the dubbed-titles band).
    bool showsMicrophone() const;

private:
    Style m_style;
};

} // namespace tavora::home
