#pragma once

#include <QString>

namespace tavora::storage {

// Files and folders that hold the viewer's own data (the download list, its lock, the picture
// cache) are readable by their owner only: files 0600, folders 0700.

// Makes `folder` (and any missing parents). Every folder this call creates is 0700; with
// `restrictExisting` the folder itself is made 0700 even when it was already there (for a
// folder that belongs to the program alone, never for a shared one such as Documents).
bool makeOwnerOnlyFolder(const QString& folder, bool restrictExisting);

// Sets the open file `fd` to 0600.
bool restrictToOwner(int fd);

} // namespace tavora::storage
