/* The host table header is plain C: this file includes it as a C host would. */
#include "platform/golive/HostTable.h"

int golive_host_table_is_c(void) {
    GoLiveHostTable table = {0};
    return sizeof table == GOLIVE_SLOT_COUNT * sizeof(void*);
}
