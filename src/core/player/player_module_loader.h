#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QPluginLoader;

namespace tavora::player {

class PlayerModule;

// Loads the video back end (the module that holds libmpv) once per process, in the background:
// opening libmpv and its libraries takes a noticeable time, so the file is opened on a worker
// thread and only the module's entry object is made here, on the GUI thread. The module is
// looked for in the folder named by TAVORA_PLAYER_MODULE_DIR when that is set (and only there),
// otherwise beside the executable, then in ../lib/tavora from it. Once loaded it stays loaded.
// A failed attempt (no module, or one that cannot be opened) is reported; the next request
// tries again.
class PlayerModuleLoader : public QObject {
    Q_OBJECT
public:
    enum class State { idle, loading, ready, failed };

    // The process's loader; made on first use, on the GUI thread, and never destroyed.
    static PlayerModuleLoader& instance();

    // Starts loading unless the module is loaded or loading; `finished` follows.
    void load();
    [[nodiscard]] State state() const { return m_state; }
    // The module's entry object once ready, null before and after a failure.
    [[nodiscard]] PlayerModule* module() const { return m_module; }
    // Why the last attempt failed.
    [[nodiscard]] const QString& errorString() const { return m_error; }

    // The module's file name and the folders searched, in order.
    static QString moduleFileName();
    static QStringList searchFolders();

Q_SIGNALS:
    void finished(bool loaded);

private:
    PlayerModuleLoader() = default;
    void onOpened(std::shared_ptr<QPluginLoader> plugin, const QString& error);

    State m_state = State::idle;
    PlayerModule* m_module = nullptr;
    std::shared_ptr<QPluginLoader> m_plugin;
    QString m_error;
};

} // namespace tavora::player
