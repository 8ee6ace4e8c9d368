#pragma once

// A statement that holds its connection while its rows are read. Before the connection runs
// anything else, it reads the rest of its rows into memory and gives the connection up.
class ConnectionReader {
public:
    virtual void readToMemory() = 0;

protected:
    ~ConnectionReader() = default;
};
