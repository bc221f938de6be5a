#include "ui/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace tavora::shell {

namespace {

const QString geometryKey = QStringLiteral("geometry");

// ~/.config/tavora/window.ini on Linux.
#define PLACEMENT_SETTINGS(name)                                                                                       \
    QSettings name(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tavora"), QStringLiteral("window"))

bool fitsOnAScreen(const QRect& frame)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(frame))
            return true;
    }
    return false;
}

class PlacementKeeper : public QObject {
public:
    explicit PlacementKeeper(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::Show && !m_restored) {
            m_restored = true;
            // Qt sends the show event before the window is mapped and after the window helper
            // has sized and centred it: placed here, the first frame is already where the viewer
            // left the window, with no jump from the centre once it is up.
            restore();
        } else if (event->type() == QEvent::Close) {
            save();
        }
        return false;
    }

private:
    void restore()
    {
        PLACEMENT_SETTINGS(settings);
        const QByteArray saved = settings.value(geometryKey).toByteArray();
        if (saved.isEmpty())
            return;
        const QRect before = m_window->geometry();
        if (!m_window->restoreGeometry(saved) || !fitsOnAScreen(m_window->frameGeometry()))
            m_window->setGeometry(before);
        else
            m_saved = saved;
    }

    void save()
    {
        if (m_window->isFullScreen() || m_window->isMinimized())
            return;
        // A window closed where it was opened leaves the file as it is: no write on the way out.
        const QByteArray placement = m_window->saveGeometry();
        if (placement == m_saved)
            return;
        PLACEMENT_SETTINGS(settings);
        settings.setValue(geometryKey, placement);
        settings.sync();
        m_saved = placement;
    }

    QWidget* m_window;
    QByteArray m_saved; // the placement the file holds
    bool m_restored = false;
};

} // namespace

void followWindowPlacement(QWidget* window)
{
    if (window)
        new PlacementKeeper(window);
}

QString windowPlacementFile()
{
    PLACEMENT_SETTINGS(settings);
    return settings.fileName();
}

} // namespace tavora::shell
