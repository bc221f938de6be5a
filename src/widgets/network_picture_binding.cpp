/*
 * Fills image and SVG views from the picture loader. An empty or invalid address fails the view at
 * once, a cached picture is set directly, and otherwise a coroutine awaits the loader and passes
 * on the result or the failure. stillWaiting() is asked before an answer touches the view, since
 * the view may have been deleted or given another address during the wait.
 */
#include "widgets/network_picture_binding.h"

#include "core/images/image_loader.h"
#include "widgets/image_views.h"
#include "widgets/svg_views.h"

#include <QCoroTask>
#include <QDebug>
#include <QPointer>

using namespace tavora::images;

namespace tavora::widgets {

namespace {

// The answer still belongs to the view: same address, and nothing has filled it meanwhile.
bool stillWaiting(const QPointer<NetworkImageView>& view, const QUrl& url)
{
    // The null test comes first: the QPointer is empty once the view is gone.
    return view && view->address() == url.toString() && view->state() == NetworkImageView::State::loading;
}

bool stillWaiting(const QPointer<NetworkSvgView>& view, const QUrl& url)
{
    return view && view->address() == url.toString() && view->state() == NetworkSvgView::State::loading;
}

QCoro::Task<> feedImage(QPointer<NetworkImageView> view, QUrl url, QSize cover)
{
    try {
        QCoro::Task<QImage> pending = ImageLoader::forCurrentHost().load(url, cover);
        QImage image = co_await pending;
        if (stillWaiting(view, url))
            view->setImage(image, false);
    } catch (const std::exception&) {
        if (stillWaiting(view, url))
            view->setFailed();
    }
}

QCoro::Task<> feedSvg(QPointer<NetworkSvgView> view, QUrl url)
{
    try {
        QCoro::Task<QByteArray> pending = ImageLoader::forCurrentHost().loadSvg(url);
        QByteArray svg = co_await pending;
        if (stillWaiting(view, url))
            view->setSvg(svg);
    } catch (const std::exception& error) {
        const QString message = QString::fromUtf8(error.what());
        if (stillWaiting(view, url))
            view->setFailed(message);
    }
}

void requestImage(NetworkImageView* view)
{
    const QUrl url(view->address());
    if (view->address().isEmpty() || !url.isValid()) {
        view->setFailed();
        return;
    }
    const QSize cover = view->pixelSize();
    if (const auto image = ImageLoader::forCurrentHost().cached(url, cover)) {
        view->setImage(*image, true);
        return;
    }
    // The returned task is dropped on purpose: a QCoro task runs on without its handle, and
    // feedImage() handles the loader's exceptions itself.
    feedImage(QPointer<NetworkImageView>(view), url, cover);
}

} // namespace

void bindToPictureLoader(NetworkImageView* view)
{
    // The view is also the context object, so the connection ends with it and the captured pointer
    // is not used afterwards.
    QObject::connect(view, &NetworkImageView::addressChanged, view, [view] { requestImage(view); });
    // The signal reports later changes only; an address set before binding is requested here.
    requestImage(view);
}

void bindToPictureLoader(NetworkSvgView* view)
{
    // The address is read once, at binding.
    const QUrl url(view->address());
    if (view->address().isEmpty() || !url.isValid()) {
        view->setFailed();
        return;
    }
    if (const auto svg = ImageLoader::forCurrentHost().cachedSvg(url)) {
        view->setSvg(*svg);
        return;
    }
    feedSvg(QPointer<NetworkSvgView>(view), url);
}

} // namespace tavora::widgets
