/*
 * Holds the one selection that callers read and change by reference.
 */
#include "core/network/host_selection.h"

namespace tavora::net {

HostSelection& hostSelection()
{
    static HostSelection selection;
    return selection;
}

} // namespace tavora::net
