#pragma once

class HeldResults;

// A statement that holds its connection while its rows are read. Before the connection runs
// anything else, it reads the rest of its rows into memory (within the session's budget, when it
// has one) and gives the connection up.
class ConnectionReader {
public:
    virtual void readToMemory(HeldResults* held) = 0;

protected:
    ~ConnectionReader() = default;
};
