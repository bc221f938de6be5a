#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The driver's record of what it has finished, one tab-separated line per completed store
// write or download, each made durable before the next step starts:
//   add <id> <url> <title>     the record is in the store
//   deleting <id>              a deletion has begun (the record may or may not be there)
//   deleted <id>               the record and its file are gone
//   downloaded <id> <path>     the file is complete under its final name
// A line cut short by the kill (no final newline) is not counted.
namespace crashloop {

class Journal {
public:
    explicit Journal(const QString& path);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }
    // Appends one line and waits until it is on disk; false when that failed.
    bool append(const QStringList& fields);

    // The complete lines of a journal, each split into its fields.
    static QList<QStringList> read(const QString& path);

private:
    int m_fd = -1;
};

} // namespace crashloop
