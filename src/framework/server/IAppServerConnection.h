#pragma once

#include "platform/wire/IAppServerCalls.h"

// The application server as the connection module reaches it: its calls over one transport
// (in-process, TCP), opened and closed. A call while closed, or one during which the server went
// away, raises EAppServerConnectionError and leaves the connection closed. ReleaseProvider is best
// effort here: it never raises, and answers false when the provider could not be freed.
class IAppServerConnection : public IAppServerCalls {
public:
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool Connected() const = 0;
};
