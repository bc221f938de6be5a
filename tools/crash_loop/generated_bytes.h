#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <optional>

// The stand-in's media port serves "/generated/<size>.bin" as <size> bytes whose byte at
// offset i is i % 251. The driver names each file "<id>.bin" with the size in the id
// ("r<seq>-<size>"), so a file on disk tells what it must hold.
namespace crashloop {

inline QString generatedPath(qint64 size)
{
    return QStringLiteral("/generated/%1.bin").arg(size);
}

// "r12-70000.bin" -> 70000
inline std::optional<qint64> sizeFromName(const QString& name)
{
    const qsizetype dash = name.lastIndexOf(QLatin1Char('-'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dash < 0 || dot <= dash + 1)
        return std::nullopt;
    bool ok = false;
    const qint64 size = name.mid(dash + 1, dot - dash - 1).toLongLong(&ok);
    return ok && size >= 0 ? std::optional<qint64>(size) : std::nullopt;
}

// The offset of the first byte that differs from the served pattern; nothing when equal.
inline std::optional<qint64> firstDifference(const QByteArray& bytes, qint64 expectedSize)
{
    const qint64 common = std::min<qint64>(bytes.size(), expectedSize);
    for (qint64 i = 0; i < common; ++i) {
        if (static_cast<unsigned char>(bytes[i]) != i % 251)
            return i;
    }
    if (bytes.size() != expectedSize)
        return common;
    return std::nullopt;
}

} // namespace crashloop
