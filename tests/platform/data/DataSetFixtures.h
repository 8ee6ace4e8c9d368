/*
 * Shared helpers for the data tests. EmployeesServer builds an in-memory employees table with a
 * provider and puts a CBOR loopback in front of it. connect points a dataset at that loopback.
 * columnTexts reads one column of a TClientDataSet row by row.
 */
#pragma once

#include "CborLoopbackAppServer.h"
#include "InMemoryAppServer.h"
#include "platform/data/TClientDataSet.h"

#include <gtest/gtest.h>

// An in-memory server with an employees table and a provider over it, reached through the CBOR
// loopback so every test also crosses the wire.
struct EmployeesServer {
    InMemoryAppServer server;
    // Declared after server because it holds a reference to it, and members are built in
    // declaration order.
    CborLoopbackAppServer wire{server};

    // Row i gets key i, SURNAME Surname i, START_DATE 2020-01-i, RATE 1.5 * i, ACTIVE true for odd
    // i, and null PHOTO and NOTES.
    explicit EmployeesServer(int rows = 3, const QString& keyFields = QStringLiteral("EMP_HID")) {
        InMemoryTable& t = server.addTable("JOV_EMPLOYEE", {{"EMP_HID", ftInteger, 0, true},
                                                            {"SURNAME", ftString, 40},
                                                            {"START_DATE", ftDateTime},
                                                            {"RATE", ftFloat},
                                                            {"ACTIVE", ftBoolean},
                                                            {"PHOTO", ftBlob},
                                                            {"NOTES", ftMemo}});
        for (int i = 1; i <= rows; ++i)
            t.appendRow({i, QStringLiteral("Surname%1").arg(i), TDateTime::encodeDate(2020, 1, i),
                         i * 1.5, i % 2 == 1, Variant::null(), Variant::null()});
        InMemoryAppServer::Provider p;
        p.table = "JOV_EMPLOYEE";
        p.keyFields = keyFields;
        server.addProvider("dspEmployees", p);
    }

    InMemoryTable& table() { return server.table("JOV_EMPLOYEE"); }

    // The dataset talks to the loopback, not the server, so every request crosses the encoding; -1
    // is passed on unchanged as the packet size.
    void connect(TClientDataSet& ds, int packetRecords = -1) {
        ds.setRemoteServer(&wire);
        ds.setProviderName("dspEmployees");
        ds.setPacketRecords(packetRecords);
    }
};

// The values of one field over every row, from the first.
inline QStringList columnTexts(TClientDataSet& ds, const QString& field) {
    // Leaves the cursor at Eof, so a caller that needs a position must set it again afterwards.
    QStringList out;
    ds.First();
    while (!ds.Eof()) {
        out << ds.FieldByName(field)->AsString();
        ds.Next();
    }
    return out;
}
