#pragma once

#include <QLoggingCategory>

// What the application server notes for its operator; zrmbsrv routes it into its log. Lines name
// tables, columns and users, never values.
Q_DECLARE_LOGGING_CATEGORY(lcAppServer)
