#pragma once

#include <QObject>

namespace tavora::app {

// Whether the custom title bar shows; the player hides it in full screen.
class ToolBarProvider : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] bool isShow() const { return m_isShow; }
    void setIsShow(bool value)
    {
        m_isShow = value;
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    bool m_isShow = true;
};

} // namespace tavora::app
