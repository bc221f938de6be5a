#pragma once

// What the service-class tests share: the stand-in service over real TLS, the registry with a
// client certificate for it, the request log read back, and a closed port for refused
// connections.

#include "config/di/di.h"
#include "config/di/locator.h"
#include "config/di/register_http.h"
#include "core/network/host_selection.h"
#include "core/network/http_client.h"
#include "core/network/unauthorized_hook.h"
#include "core/storage/app_data.h"
#include "core/utils/user_message.h"
#include "support/dev_service.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <exception>
#include <optional>
#include <stdexcept>

namespace servicetest {

using testsupport::DevService;

inline void registerClientFor(const QString& domain)
{
    using testsupport::readPem;
    const QString key = QString::fromUtf8(readPem(QStringLiteral("client-1.key")));
    const QString chain = QString::fromUtf8(readPem(QStringLiteral("client-1.pem"))) + key;
    const QString ca = QString::fromUtf8(readPem(QStringLiteral("ca.pem")));
    tavora::net::hostSelection().domain = domain;
    if (tavora::di::locator().isRegistered<tavora::net::HttpClient>())
        tavora::di::locator().unregister<tavora::net::HttpClient>();
    tavora::di::registerHttpIn(tavora::di::locator(), chain, key, ca);
}

// A local port nobody listens on.
inline QString refusedDomain()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("localhost:%1").arg(port);
}

// The requests the service received whose path starts with `prefix`, oldest first.
inline QList<QJsonObject> received(DevService& service, const QString& prefix)
{
    QList<QJsonObject> out;
    const QJsonArray log = service.requests();
    for (const QJsonValue& entry : log) {
        const QJsonObject request = entry.toObject();
        if (request[QStringLiteral("path")].toString().startsWith(prefix))
            out.append(request);
    }
    return out;
}

// The one request target (path and query, as sent on the wire) the service received.
inline QString onlyTarget(DevService& service)
{
    const QJsonArray log = service.requests();
    if (log.size() != 1)
        return QStringLiteral("<%1 requests>").arg(log.size());
    return log.first().toObject()[QStringLiteral("target")].toString();
}

inline QString lastBody(DevService& service)
{
    const QJsonArray log = service.requests();
    return log.isEmpty() ? QString() : log.last().toObject()[QStringLiteral("body")].toString();
}

inline QString lastHeader(DevService& service, const QString& name)
{
    const QJsonArray log = service.requests();
    return log.isEmpty() ? QString() : log.last().toObject()[QStringLiteral("headers")].toObject()[name].toString();
}

// What the service classes told the viewer.
struct Message {
    QString text;
    QColor color;
};

class MessageRecorder {
public:
    MessageRecorder()
    {
        m_previous = tavora::app::setUserMessageSink([this](const QString& text, const QColor& color) {
            messages.append({text, color});
        });
    }
    ~MessageRecorder() { tavora::app::setUserMessageSink(std::move(m_previous)); }
    QList<Message> messages;

private:
    tavora::app::UserMessageSink m_previous;
};

namespace detail {
template <class T>
QCoro::Task<> drive(QCoro::Task<T> task, std::optional<T>* value, std::exception_ptr* error, bool* done,
                    QEventLoop* loop)
{
    try {
        T result = co_await std::move(task);
        *value = std::move(result);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}

inline QCoro::Task<> driveVoid(QCoro::Task<> task, std::exception_ptr* error, bool* done, QEventLoop* loop)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}
} // namespace detail

// Runs the event loop until the task ends and returns its value, or rethrows what it threw
// (a task still running after a minute throws).
template <class T> T wait(QCoro::Task<T> task)
{
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
    detail::drive<T>(std::move(task), &value, &error, &done, &loop);
    if (!done) {
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (error)
        std::rethrow_exception(error);
    if (!done)
        throw std::runtime_error("the task did not end in time");
    return std::move(*value);
}

inline void wait(QCoro::Task<> task)
{
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
    detail::driveVoid(std::move(task), &error, &done, &loop);
    if (!done) {
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (error)
        std::rethrow_exception(error);
}

} // namespace servicetest
