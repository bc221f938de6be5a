#include "core/player/player_module_loader.h"

#include "core/player/player_module.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QPluginLoader>
#include <QThread>

namespace tavora::player {

PlayerModuleLoader& PlayerModuleLoader::instance()
{
    // Lives as long as the module it loaded: to the end of the process.
    static auto* loader = new PlayerModuleLoader;
    return *loader;
}

QString PlayerModuleLoader::moduleFileName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("tavora-player-mpv.dll");
#elif defined(Q_OS_DARWIN)
    return QStringLiteral("tavora-player-mpv.dylib");
#else
    return QStringLiteral("tavora-player-mpv.so");
#endif
}

QStringList PlayerModuleLoader::searchFolders()
{
    const QString chosen = qEnvironmentVariable("TAVORA_PLAYER_MODULE_DIR");
    if (!chosen.isEmpty())
        return {chosen};
    const QString beside = QCoreApplication::applicationDirPath();
    return {beside, QDir::cleanPath(beside + QStringLiteral("/../lib/tavora"))};
}

void PlayerModuleLoader::load()
{
    if (m_state == State::loading || m_state == State::ready)
        return;
    m_state = State::loading;
    m_error.clear();

    QString path;
    const QStringList folders = searchFolders();
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(moduleFileName());
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty()) {
        // Still reported from the event loop, like every other outcome.
        const QString error = QStringLiteral("no %1 in %2").arg(moduleFileName(), folders.join(QStringLiteral(", ")));
        QMetaObject::invokeMethod(
            this, [this, error] { onOpened(nullptr, error); }, Qt::QueuedConnection);
        return;
    }

    // Opening the file runs the initialisers of libmpv and its libraries: off this thread.
    auto plugin = std::make_shared<QPluginLoader>(path);
    // libmpv's libraries keep state to the end of the process (threads, tables, atexit
    // handlers); closing them at exit, as Qt does with its plugins, only runs that state
    // through freed code. The module stays mapped until the process ends.
    plugin->setLoadHints(QLibrary::PreventUnloadHint);
    QThread* worker = QThread::create([this, plugin] {
        const QString error = plugin->load() ? QString() : plugin->errorString();
        QMetaObject::invokeMethod(
            this, [this, plugin, error] { onOpened(plugin, error); }, Qt::QueuedConnection);
    });
    worker->setObjectName(QStringLiteral("player module"));
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void PlayerModuleLoader::onOpened(std::shared_ptr<QPluginLoader> plugin, const QString& error)
{
    QString failure = error;
    PlayerModule* module = nullptr;
    if (failure.isEmpty()) {
        // The entry object is made here, on the GUI thread.
        QObject* root = plugin->instance();
        module = qobject_cast<PlayerModule*>(root);
        if (!module)
            failure = root ? QStringLiteral("%1 is not this program's player module").arg(plugin->fileName())
                           : plugin->errorString();
    }
    if (!failure.isEmpty()) {
        m_state = State::failed;
        m_error = failure;
        qWarning().noquote() << "player: the video back end could not be loaded:" << failure;
        Q_EMIT finished(false);
        return;
    }
    m_plugin = std::move(plugin);
    m_module = module;
    m_state = State::ready;
    Q_EMIT finished(true);
}

} // namespace tavora::player
