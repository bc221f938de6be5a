#include "core/network/host_selection.h"

HostSelection& hostSelection()
{
    static HostSelection selection;
    return selection;
}
