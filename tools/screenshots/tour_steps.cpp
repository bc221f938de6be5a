/*
 * Supplies the timing and image output of the tour. Waiting is polling: settle() pauses for a
 * fixed time and then uses waitUntil() to watch the count from picturesLoading(). saveShot() does
 * no waiting of its own, so callers settle the window first and then have grabWithDialogs()
 * compose the image that is written.
 */
#include "tour_steps.h"

#include "ui/screen_grab.h"
#include "widgets/image_views.h"
#include "widgets/svg_views.h"

#include <QCoroTimer>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>

using namespace tavora::shell;
using namespace tavora::widgets;

QCoro::Task<bool> waitUntil(std::function<bool()> condition, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        // Checked only after the condition has failed, so a condition that already holds returns
        // true without sleeping. With a 250 ms timeout the checks fall at about 0, 100, 200 and
        // 300 ms, and the last one gives up.
        if (clock.elapsed() > timeout.count())
            co_return false;
        co_await QCoro::sleepFor(std::chrono::milliseconds(100));
    }
    co_return true;
}

int picturesLoading(const QWidget* window)
{
    int count = 0;
    for (const NetworkImageView* view : window->findChildren<NetworkImageView*>()) {
        // Hidden views are skipped, as are those in any state but loading, so a failed picture
        // does not hold up settle().
        if (view->isVisible() && view->state() == NetworkImageView::State::loading)
            ++count;
    }
    for (const NetworkSvgView* view : window->findChildren<NetworkSvgView*>()) {
        if (view->isVisible() && view->state() == NetworkSvgView::State::loading)
            ++count;
    }
    return count;
}

QCoro::Task<> settle(QWidget* window, TourOptions options)
{
    QCoro::Task<> pause = QCoro::sleepFor(options.settle);
    co_await pause;
    QCoro::Task<bool> pending = waitUntil([window] { return picturesLoading(window) == 0; }, options.picturesTimeout);
    const bool arrived = co_await pending;
    // Running out of time only logs a warning. With the default options a page takes about 24 s at
    // most: 4 s fixed, then up to 20 s for pictures.
    if (!arrived)
        qWarning().noquote() << "screenshots:" << picturesLoading(window) << "pictures still loading";
}

QImage grabWithDialogs(QWidget* window)
{
    QImage image = grabShown(window);
    QPainter painter(&image);
    // The grab can have more pixels than the window has units: 2560 pixels for a width of 1280
    // gives 2. qMax avoids dividing by zero for a window without width.
    const qreal scale = image.width() / qMax<qreal>(1, window->width());
    painter.scale(scale, scale);
    for (QDialog* dialog : window->findChildren<QDialog*>()) {
        // Dialogs inside the window are already in the picture; only windows of their own are added.
        if (!dialog->isVisible() || !dialog->isWindow())
            continue;
        const QPoint at = window->mapFromGlobal(dialog->mapToGlobal(QPoint(0, 0)));
        painter.drawPixmap(at, dialog->grab());
    }
    return image;
}

bool saveShot(QWidget* window, const TourOptions& options, const QString& name)
{
    const QString path = QDir(options.outDir).filePath(name + QStringLiteral(".png"));
    const QImage image = grabWithDialogs(window);
    // QImage::save() does not create directories, so outDir must exist beforehand.
    if (!image.save(path)) {
        qCritical().noquote() << "screenshots: could not write" << path;
        return false;
    }
    qInfo().noquote() << "screenshots:" << path;
    return true;
}
