#pragma once

// The application was told to end (the product's Application.Terminate). Start-up tests it before
// it enters the event loop; a request made while the loop runs also ends the loop.
class TerminateRequest {
public:
    static void Request();
    static bool Requested();
    static void Clear();
};
