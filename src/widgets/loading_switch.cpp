/*
 * Keeps the loading indicator and the content in one stacked layout and shows one at a time;
 * showsLoading() asks the layout itself, so there is no separate flag to keep in step.
 */
#include "widgets/loading_switch.h"

#include "widgets/common.h"
#include "widgets/loading_indicator.h"

#include <QStackedLayout>

namespace tavora::widgets {

LoadingSwitch::LoadingSwitch(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
    , m_indicator(widgets::loading())
    , m_content(content)
{
    // A stacked layout shows the first widget added to it, so the switch starts on the indicator.
    m_stack->addWidget(m_indicator);
    m_stack->addWidget(m_content);
}

void LoadingSwitch::setLoading(bool loading)
{
    m_stack->setCurrentWidget(loading ? m_indicator : m_content);
}

bool LoadingSwitch::showsLoading() const
{
    return m_stack->currentWidget() == m_indicator;
}

} // namespace tavora::widgets
