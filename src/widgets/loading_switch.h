#pragma once

#include <QWidget>

class QStackedLayout;

namespace tavora::widgets {

// A page body that shows either the shared loading indicator or its content; the page switches
// it with its loading flag.
class LoadingSwitch : public QWidget {
public:
    explicit LoadingSwitch(QWidget* content, QWidget* parent = nullptr);

    void setLoading(bool loading);
    [[nodiscard]] bool showsLoading() const;

private:
    QStackedLayout* m_stack;
    QWidget* m_indicator;
    QWidget* m_content;
};

} // namespace tavora::widgets
