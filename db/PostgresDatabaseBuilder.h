#pragma once

class DatabaseLocation;
class QString;

// Builds the product's tables in an empty PostgreSQL database (or schema) from the scripts under
// db/ (schema, seed and, if asked, demo data), all in one transaction: a failure leaves the
// database as empty as it was. A database that holds the product's tables is left alone.
class PostgresDatabaseBuilder {
public:
    // True when it built them.
    static bool ensureBuilt(const DatabaseLocation& location, bool withDemoData);
    static bool ensureBuilt(const DatabaseLocation& location, const QString& scriptFolder,
                            bool withDemoData);
};
