// Writes one header of column-name constants per table of the schema: SQLite itself reads the
// schema into a database in memory, so the names are exactly those the tables get.
//
//   jov_schema_fields SCHEMA.sql OUTPUT-FOLDER TABLE...
//
// The tables named are those the build expects a header of; any other difference with the schema
// is an error, so no header goes missing unnoticed; the header of a table that left the schema is
// removed, so code naming it breaks. A header is rewritten only when its text changes, so an edit
// elsewhere in the schema recompiles nothing.

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Table {
    std::string name;
    std::vector<std::string> columns;
};

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Statement prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return {statement, &sqlite3_finalize};
}

std::string text(sqlite3_stmt* statement, int column) {
    return reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
}

std::vector<Table> readTables(const std::filesystem::path& schema) {
    sqlite3* opened = nullptr;
    if (sqlite3_open(":memory:", &opened) != SQLITE_OK)
        throw std::runtime_error("cannot open a database in memory");
    const Database db(opened, &sqlite3_close);
    char* error = nullptr;
    if (sqlite3_exec(db.get(), readFile(schema).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(schema.string() + ": " + message);
    }
    std::vector<Table> tables;
    const Statement list =
        prepare(db.get(),
                "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    while (sqlite3_step(list.get()) == SQLITE_ROW)
        tables.push_back({text(list.get(), 0), {}});
    for (Table& table : tables) {
        const Statement columns = prepare(db.get(), "SELECT name FROM pragma_table_info(?)");
        sqlite3_bind_text(columns.get(), 1, table.name.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(columns.get()) == SQLITE_ROW)
            table.columns.push_back(text(columns.get(), 0));
    }
    return tables;
}

// A name that cannot stand as it is in C++ would give a puzzling compiler error far from here.
void checkIdentifier(const std::string& name) {
    static const std::set<std::string> keywords = {"alignas",
                                                   "alignof",
                                                   "and",
                                                   "asm",
                                                   "auto",
                                                   "bool",
                                                   "break",
                                                   "case",
                                                   "catch",
                                                   "char",
                                                   "class",
                                                   "concept",
                                                   "const",
                                                   "consteval",
                                                   "constexpr",
                                                   "constinit",
                                                   "const_cast",
                                                   "continue",
                                                   "co_await",
                                                   "co_return",
                                                   "co_yield",
                                                   "decltype",
                                                   "default",
                                                   "delete",
                                                   "do",
                                                   "double",
                                                   "dynamic_cast",
                                                   "else",
                                                   "emit",
                                                   "enum",
                                                   "explicit",
                                                   "export",
                                                   "extern",
                                                   "false",
                                                   "float",
                                                   "for",
                                                   "friend",
                                                   "goto",
                                                   "if",
                                                   "inline",
                                                   "int",
                                                   "long",
                                                   "mutable",
                                                   "namespace",
                                                   "new",
                                                   "noexcept",
                                                   "not",
                                                   "nullptr",
                                                   "operator",
                                                   "or",
                                                   "private",
                                                   "protected",
                                                   "public",
                                                   "register",
                                                   "reinterpret_cast",
                                                   "requires",
                                                   "return",
                                                   "short",
                                                   "signals",
                                                   "signed",
                                                   "sizeof",
                                                   "slots",
                                                   "static",
                                                   "static_assert",
                                                   "static_cast",
                                                   "struct",
                                                   "switch",
                                                   "template",
                                                   "this",
                                                   "thread_local",
                                                   "throw",
                                                   "true",
                                                   "try",
                                                   "typedef",
                                                   "typeid",
                                                   "typename",
                                                   "union",
                                                   "unsigned",
                                                   "using",
                                                   "virtual",
                                                   "void",
                                                   "volatile",
                                                   "wchar_t",
                                                   "while",
                                                   "xor"};
    const bool shaped = !name.empty() && !std::isdigit(static_cast<unsigned char>(name.front())) &&
                        std::all_of(name.begin(), name.end(), [](char c) {
                            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                        });
    if (!shaped || keywords.count(name))
        throw std::runtime_error("\"" + name + "\" cannot be a C++ name");
}

std::string header(const Table& table) {
    std::ostringstream out;
    out << "// Generated at build time from db/schema.sql: the columns of " << table.name
        << ",\n// spelled as the schema spells them. Do not edit.\n"
        << "#pragma once\n\nnamespace " << table.name << " {\n";
    for (const std::string& column : table.columns)
        out << "inline constexpr char " << column << "[] = \"" << column << "\";\n";
    out << "} // namespace " << table.name << "\n";
    return out.str();
}

void writeIfChanged(const std::filesystem::path& file, const std::string& contents) {
    if (std::filesystem::exists(file) && readFile(file) == contents)
        return;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << contents;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

void writeHeaders(const std::filesystem::path& schema, const std::filesystem::path& folder,
                  const std::set<std::string>& expected) {
    const std::vector<Table> tables = readTables(schema);
    std::set<std::string> found;
    for (const Table& table : tables) {
        checkIdentifier(table.name);
        for (const std::string& column : table.columns)
            checkIdentifier(column);
        found.insert(table.name);
    }
    if (found != expected) {
        std::string difference;
        for (const std::string& name : found)
            if (!expected.count(name))
                difference += " " + name + " (in the schema only)";
        for (const std::string& name : expected)
            if (!found.count(name))
                difference += " " + name + " (expected only)";
        throw std::runtime_error("the schema's tables are not those expected:" + difference);
    }
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".h" && !found.count(entry.path().stem().string()))
            std::filesystem::remove(entry.path());
    for (const Table& table : tables)
        writeIfChanged(folder / (table.name + ".h"), header(table));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " SCHEMA.sql OUTPUT-FOLDER TABLE...\n";
        return 2;
    }
    try {
        writeHeaders(argv[1], argv[2], std::set<std::string>(argv + 3, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
