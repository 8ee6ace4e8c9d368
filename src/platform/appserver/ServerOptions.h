#pragma once

#include "PasswordColumns.h"

// Limits and table policies of an application server.
struct ServerOptions {
    // Providers a session may hold; the one used longest ago gives way to a new one.
    int maxProvidersPerSession = 256;
    // Password columns besides the security store's own SysSecUsers.EncryptedPassword.
    PasswordColumns passwordColumns;
};
