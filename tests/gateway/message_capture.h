#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace gatewaytest {

// Collects every console message while it lives (one instance at a time).
class MessageCapture {
public:
    MessageCapture() { m_previous = qInstallMessageHandler(&MessageCapture::handle); }
    ~MessageCapture()
    {
        qInstallMessageHandler(m_previous);
        lines().clear();
    }

    QStringList takeLines()
    {
        QMutexLocker lock(&mutex());
        QStringList taken = lines();
        lines().clear();
        return taken;
    }

    bool contains(const QString& piece) const
    {
        QMutexLocker lock(&mutex());
        for (const QString& line : lines())
            if (line.contains(piece))
                return true;
        return false;
    }

    // The messages so far, one per line, at most 2,000 characters (for a failure's text).
    QString all() const
    {
        QMutexLocker lock(&mutex());
        return lines().join(QLatin1Char('\n')).left(2000);
    }

    // The gateway's "ERROR [" lines among the messages.
    QStringList takeErrorLines()
    {
        QStringList errors;
        for (const QString& line : takeLines())
            if (line.startsWith(QLatin1String("ERROR [")))
                errors << line;
        return errors;
    }

private:
    static QStringList& lines()
    {
        static QStringList stored;
        return stored;
    }
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        QMutexLocker lock(&mutex());
        lines() << message;
    }
    QtMessageHandler m_previous = nullptr;
};

} // namespace gatewaytest
