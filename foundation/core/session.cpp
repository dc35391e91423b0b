/*
 * Keeps one process-wide Session; a reset overwrites it in place, so references stay valid.
 */
#include "session.h"

Session& session() {
    static Session s;
    return s;
}

void ResetSession() { session() = Session(); }
