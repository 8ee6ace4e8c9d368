/*
 * Defines the lcAppServer logging category under the name "jov.appserver", by which its output can
 * be enabled or filtered.
 */
#include "platform/appserver/AppServerLog.h"

Q_LOGGING_CATEGORY(lcAppServer, "jov.appserver")
